#pragma once

#include <string>
#include <string_view>

namespace plain {

// The character set of the person's locale, which the plain face speaks:
// text goes out in it (a "?" for each character it lacks) and typed lines
// come in from it (bytes that are no character of it are dropped).
class HostCharset {
 public:
  // The locale's set, as the environment chooses it (LC_ALL, LC_CTYPE,
  // LANG); the process's own locale is left as it was.
  static HostCharset FromLocale();
  // `codeset` as iconv names it ("UTF-8", "ISO-8859-1", "ANSI_X3.4-1968").
  explicit HostCharset(std::string codeset);

  bool IsUtf8() const { return utf8_; }
  std::string FromUtf8(std::string_view utf8) const;
  std::string ToUtf8(std::string_view bytes) const;

 private:
  std::string codeset_;
  bool utf8_;
};

}  // namespace plain
