// Any bytes given to the report reader: it refuses them with a line within
// the report's length, or what it read writes back to exactly them.
//
// Input: the bytes of a file, as a report would be received.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "fuzz/fuzz_check.h"
#include "output/report_bytes.h"
#include "output/report_reader.h"

namespace {

// No report has more lines than this; an error names at most the one after.
constexpr int kMostLines = 34;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto read = ReadReport(bytes);
  if (const auto* error = std::get_if<ReportError>(&read)) {
    Require(error->line >= 1 && error->line <= kMostLines + 1, "the error names a line");
    Require(!error->expected.empty(), "the error says what was expected");
    return 0;
  }
  const ReportContents& contents = std::get<ReportContents>(read);
  Require(ReportBytes(contents.record, contents.board) == bytes, "what is read writes back");
  return 0;
}
