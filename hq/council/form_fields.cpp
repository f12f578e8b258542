/*
 * Splits form bodies and Cookie headers into maps of names and values. Both use ParsePairs and
 * differ in the separator and in what is done to each part: form parts are decoded, cookie parts
 * only lose the spaces around them.
 */
#include "hq/council/form_fields.h"

namespace hq {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Turns "a%2Bb+c" into "a+b c". A percent sign without two hexadecimal digits after it, as in
// "100%", stays as it is.
std::string Decode(std::string_view text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      decoded += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
               HexValue(text[i + 2]) >= 0) {
      decoded += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The NAME=VALUE pairs between separators, each part made by `take`; a
// pair without "=" is let be, and a name given twice keeps its first value.
template <typename Take>
std::map<std::string, std::string> ParsePairs(std::string_view text, char separator, Take take) {
  std::map<std::string, std::string> pairs;
  while (!text.empty()) {
    const auto end = text.find(separator);
    // Splitting comes before decoding, so an escaped separator stays in its value: "a=1%262&b=3"
    // gives a as "1&2" and b as "3".
    const std::string_view pair = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Only the first "=" divides, so a value may contain more of them.
    const auto equals = pair.find('=');
    if (equals != std::string_view::npos)
      pairs.emplace(take(pair.substr(0, equals)), take(pair.substr(equals + 1)));
  }
  return pairs;
}

}  // namespace

std::map<std::string, std::string> ParseFormFields(std::string_view body) {
  return ParsePairs(body, '&', Decode);
}

std::map<std::string, std::string> ParseCookies(std::string_view header) {
  return ParsePairs(header, ';', [](std::string_view text) { return std::string(Trim(text)); });
}

}  // namespace hq
