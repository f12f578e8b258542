#include "platform/plain/screen_text.h"

#include <algorithm>
#include <vector>

#include "platform/text/cp437.h"
#include "platform/text/utf8.h"

namespace plain {

namespace {

// Shades, box drawing and blocks (B0h-DFh), the small square (FEh), and the
// two codes that show as a blank (00h, FFh).
bool IsArt(std::uint8_t code) {
  return (code >= 0xB0 && code <= 0xDF) || code == 0xFE;
}

// Art counts as a blank, so words parted only by art still get a space between them.
bool ShowsBlank(std::uint8_t code) {
  return code == ' ' || code == 0x00 || code == 0xFF || IsArt(code);
}

class WordsBuilder {
 public:
  void Take(std::uint8_t code) {
    if (ShowsBlank(code)) {
      // Only remembered here and written before the next visible character, so leading and
      // trailing runs leave nothing.
      blank_ = !text_.empty();
      return;
    }
    if (blank_) text_ += ' ';
    blank_ = false;
    text::AppendUtf8(text::Cp437ToUnicode(code), text_);
  }
  std::string Text() && { return std::move(text_); }

 private:
  std::string text_;
  bool blank_ = false;
};

}  // namespace

std::uint8_t CharacterAt(const pc::Frame& frame, int column, int row) {
  return frame.text[static_cast<std::size_t>(((row - 1) * pc::kColumns + column - 1) * 2)];
}

std::string RowWords(const pc::Frame& frame, int row, int from, int to) {
  WordsBuilder words;
  for (int column = from; column <= to; ++column) words.Take(CharacterAt(frame, column, row));
  return std::move(words).Text();
}

namespace {

bool Upper(char c) {
  return c >= 'A' && c <= 'Z';
}
bool Lower(char c) {
  return c >= 'a' && c <= 'z';
}
char ToLower(char c) {
  return Upper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}
// A word with a small letter after its first that is followed by a capital,
// or a small first letter before capitals: a spelling for the eye.
bool Stylised(std::string_view word) {
  bool lower = false, upperAfterFirst = false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    lower = lower || Lower(word[i]);
    upperAfterFirst = upperAfterFirst || (i > 0 && Upper(word[i]));
  }
  return lower && upperAfterFirst;
}
// Two capitals or more and no small letter.
bool AllCapitals(std::string_view word) {
  int capitals = 0;
  for (const char c : word) {
    if (Lower(c)) return false;
    capitals += Upper(c) ? 1 : 0;
  }
  return capitals > 1;
}

}  // namespace

std::string Spoken(std::string_view words) {
  std::vector<std::string_view> parts;
  bool styled = false;
  for (std::size_t at = 0; at <= words.size();) {
    const std::size_t end = std::min(words.find(' ', at), words.size());
    parts.push_back(words.substr(at, end - at));
    styled = styled || Stylised(parts.back());
    at = end + 1;
  }
  if (!styled) return std::string(words);
  std::string spoken;
  for (std::size_t p = 0; p < parts.size(); ++p) {
    const std::string_view part = parts[p];
    if (p > 0) spoken += ' ';
    if (!Stylised(part) && !AllCapitals(part)) {
      spoken += part;
      continue;
    }
    for (std::size_t i = 0; i < part.size(); ++i) spoken += i == 0 ? part[i] : ToLower(part[i]);
  }
  return spoken;
}

std::string Words(std::string_view cp437) {
  WordsBuilder words;
  for (const char c : cp437) words.Take(static_cast<std::uint8_t>(c));
  return std::move(words).Text();
}

}  // namespace plain
