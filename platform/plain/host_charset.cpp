#include "platform/plain/host_charset.h"

#include <iconv.h>
#include <langinfo.h>

#include <array>
#include <cerrno>
#include <clocale>
#include <optional>

#include "platform/text/utf8.h"

namespace plain {

namespace {

// One conversion, closed when it goes.
class Conversion {
 public:
  Conversion(const std::string& to, const std::string& from)
      : handle_(iconv_open(to.c_str(), from.c_str())) {}
  ~Conversion() {
    if (ok()) iconv_close(handle_);
  }
  Conversion(const Conversion&) = delete;
  Conversion& operator=(const Conversion&) = delete;

  bool ok() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
  // The whole of `in` converted, or none when it cannot be; `incomplete`
  // tells whether it is a character begun that more bytes may finish.
  std::optional<std::string> Convert(std::string_view in, bool* incomplete = nullptr) {
    std::array<char, 64> buffer{};
    char* source = const_cast<char*>(in.data());
    std::size_t left = in.size();
    char* target = buffer.data();
    std::size_t room = buffer.size();
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    if (iconv(handle_, &source, &left, &target, &room) == static_cast<std::size_t>(-1) ||
        iconv(handle_, nullptr, nullptr, &target, &room) == static_cast<std::size_t>(-1)) {
      if (incomplete != nullptr) *incomplete = errno == EINVAL;
      return std::nullopt;
    }
    return std::string(buffer.data(), target);
  }

 private:
  iconv_t handle_;
};

bool NamesUtf8(std::string_view codeset) {
  return codeset == "UTF-8" || codeset == "utf-8" || codeset == "UTF8" || codeset == "utf8";
}

}  // namespace

HostCharset HostCharset::FromLocale() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved = current != nullptr ? current : "C";
  std::string codeset = "ANSI_X3.4-1968";
  if (std::setlocale(LC_CTYPE, "") != nullptr) codeset = nl_langinfo(CODESET);
  std::setlocale(LC_CTYPE, saved.c_str());
  return HostCharset(codeset);
}

HostCharset::HostCharset(std::string codeset)
    : codeset_(std::move(codeset)), utf8_(NamesUtf8(codeset_)) {}

// A character at a time, so that one the set lacks becomes one "?".
std::string HostCharset::FromUtf8(std::string_view utf8) const {
  if (utf8_) return std::string(utf8);
  Conversion conversion(codeset_, "UTF-8");
  std::string out;
  while (!utf8.empty()) {
    const std::string_view before = utf8;
    const std::optional<char32_t> c = text::TakeUtf8(utf8);
    if (!c) continue;
    const std::string_view character = before.substr(0, before.size() - utf8.size());
    const std::optional<std::string> converted =
        conversion.ok() ? conversion.Convert(character) : std::nullopt;
    out += converted.value_or(*c < 0x80 ? std::string(character) : "?");
  }
  return out;
}

// A byte at a time, so that a byte that is no character is dropped alone;
// in a multi-byte set a byte that begins a character waits for the rest.
std::string HostCharset::ToUtf8(std::string_view bytes) const {
  std::string out;
  if (utf8_) {
    while (!bytes.empty()) {
      if (const std::optional<char32_t> c = text::TakeUtf8(bytes)) text::AppendUtf8(*c, out);
    }
    return out;
  }
  Conversion conversion("UTF-8", codeset_);
  std::string pending;
  for (const char byte : bytes) {
    pending += byte;
    bool incomplete = false;
    const std::optional<std::string> converted =
        conversion.ok() ? conversion.Convert(pending, &incomplete) : std::nullopt;
    if (converted) out += *converted;
    if (converted || !incomplete) pending.clear();
  }
  return out;
}

}  // namespace plain
