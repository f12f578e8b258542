// Any bytes as a drop file: it is read or refused with a one-line reason;
// what is read is within what the door relies on, and the same whether the
// lines end in LF or CR LF.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/door/drop_file.h"

namespace {

constexpr std::uint64_t kMostNumber = 999'999'999;

std::string WithCrLf(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

bool SameDrop(const door::DropFile& a, const door::DropFile& b) {
  return a.line == b.line && a.socket == b.socket && a.userRecord == b.userRecord &&
         a.realName == b.realName && a.handle == b.handle && a.secondsLeft == b.secondsLeft;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto drop = door::ParseDropFile(text, error);
  if (!drop) {
    Require(!error.empty(), "a refusal says why");
    Require(error.find_first_of("\r\n") == std::string::npos, "the reason is one line");
    return 0;
  }
  Require(drop->userRecord <= kMostNumber, "the user record is a number of nine digits at most");
  Require(drop->secondsLeft <= kMostNumber * 60, "the time left is as given");
  Require((drop->line == door::Line::Socket) ==
              (drop->socket >= 0 && drop->socket <= static_cast<int>(kMostNumber)),
          "a socket line has a handle, the standard streams none");
  for (const std::string* field : {&drop->realName, &drop->handle}) {
    Require(field->find_first_of("\r\n") == std::string::npos, "a name is within its line");
  }
  std::string crLfError;
  const auto crLf = door::ParseDropFile(WithCrLf(text), crLfError);
  Require(crLf && SameDrop(*drop, *crLf), "CR LF reads as LF");
  return 0;
}
