/*
 * Converts code page 437 text to UTF-8 through iconv in one call, throwing where the converter
 * can't be opened or the conversion fails.
 */
#include "hq/report/cp437.h"

#include <iconv.h>

#include <memory>
#include <stdexcept>

namespace hq {

std::string Cp437ToUtf8(std::string_view text) {
  // glibc's iconv knows code page 437; every byte has a character in it.
  const std::unique_ptr<void, int (*)(iconv_t)> converter(iconv_open("UTF-8", "CP437"),
                                                          iconv_close);
  if (converter.get() == reinterpret_cast<iconv_t>(-1))
    throw std::runtime_error("code page 437 is not known to iconv");
  std::string in(text);
  // The code page's characters take at most three bytes in UTF-8, as the full block U+2588 does,
  // so 10 bytes in need 30 at most.
  std::string out(in.size() * 3, '\0');
  char* from = in.data();
  std::size_t fromLeft = in.size();
  char* to = out.data();
  std::size_t toLeft = out.size();
  if (iconv(converter.get(), &from, &fromLeft, &to, &toLeft) == static_cast<std::size_t>(-1))
    throw std::runtime_error("code page 437 text could not be converted");
  out.resize(out.size() - toLeft);
  return out;
}

}  // namespace hq
