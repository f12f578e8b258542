/*
 * Turns code page 437 cells or text into plain UTF-8 words. RowWords reads a row's cells through
 * CharacterAt and Words reads a string; both feed a WordsBuilder one code at a time.
 */
#include "platform/plain/screen_text.h"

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

std::string Words(std::string_view cp437) {
  WordsBuilder words;
  for (const char c : cp437) words.Take(static_cast<std::uint8_t>(c));
  return std::move(words).Text();
}

}  // namespace plain
