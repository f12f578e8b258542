/*
 * Parses a header value by consuming a view from the front: the helpers take it by reference and
 * cut off what they have read, so their order is the grammar. A fault anywhere discards the whole
 * value, including what was read before it.
 */
#include "hq/intake/header_values.h"

namespace hq {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

void SkipBlanks(std::string_view& text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
}

// A token: printable, no blank and none of the separators of a header.
bool IsTokenCharacter(char c) {
  // Bytes above 127 fail this range whether char is signed or not.
  return c > ' ' && c < 127 &&
         std::string_view("()<>@,;:\\\"/[]?={}").find(c) == std::string_view::npos;
}

// Returns an empty token, and leaves the text as it was, when no token stands at the front;
// callers decide whether that is an error.
std::string TakeToken(std::string_view& text, bool slashes) {
  std::size_t length = 0;
  while (length < text.size() &&
         (IsTokenCharacter(text[length]) || (slashes && text[length] == '/')))
    ++length;
  std::string token(text.substr(0, length));
  text.remove_prefix(length);
  return token;
}

// The caller must have seen the opening quote, which is removed unchecked. A backslash makes the
// next character literal; a missing closing quote gives nothing.
std::optional<std::string> TakeQuoted(std::string_view& text) {
  std::string value;
  text.remove_prefix(1);
  while (!text.empty()) {
    const char c = text.front();
    text.remove_prefix(1);
    if (c == '"') return value;
    if (c == '\\') {
      if (text.empty()) return std::nullopt;
      value += text.front();
      text.remove_prefix(1);
    } else {
      value += c;
    }
  }
  return std::nullopt;
}

}  // namespace

std::string LowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

std::optional<HeaderValue> ParseHeaderValue(std::string_view text) {
  HeaderValue value;
  SkipBlanks(text);
  value.item = LowerCase(TakeToken(text, true));
  if (value.item.empty()) return std::nullopt;
  for (;;) {
    SkipBlanks(text);
    if (text.empty()) return value;
    if (text.front() != ';') return std::nullopt;
    text.remove_prefix(1);
    SkipBlanks(text);
    // A semicolon at the very end is accepted.
    if (text.empty()) return value;
    const std::string name = LowerCase(TakeToken(text, false));
    SkipBlanks(text);
    if (name.empty() || text.empty() || text.front() != '=') return std::nullopt;
    text.remove_prefix(1);
    SkipBlanks(text);
    std::optional<std::string> parameter;
    if (!text.empty() && text.front() == '"')
      parameter = TakeQuoted(text);
    else
      parameter = TakeToken(text, true);
    if (!parameter) return std::nullopt;
    // A parameter given twice keeps its last value.
    value.parameters[name] = *parameter;
  }
}

}  // namespace hq
