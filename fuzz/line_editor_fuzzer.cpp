// Any key codes typed into a field: the text returned is never longer than
// the field, has no trailing blanks and holds only accepted characters; it
// is what the field shows; the editor draws nowhere but in the field and
// keeps the cursor in it.
//
// Input: the field's width, a byte of settings, the field's column, then
// key codes as ReadKeyCode gives them (0 and the extended code after it).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "display/console.h"
#include "entry/field.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/run_directory.h"
#include "platform/headless/run.h"
#include "resources/screen_image.h"

namespace {

constexpr int kRow = 5;
constexpr std::uint8_t kBackdrop = 0xB0;
// Accepted characters, without lower case so that folding leaves them.
constexpr std::string_view kDefaults = "KEEP THIS 0123456789 !#$%&()*+,-./:;<=>?@[]^_`{|}";

headless::Timeline KeysOf(std::span<const std::uint8_t> codes) {
  headless::Timeline keys;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (codes[i] != 0) {
      keys.Key(codes[i]);
    } else if (i + 1 < codes.size()) {
      keys.Extended(codes[++i]);
    }
  }
  // Two, so that even a 0 at the end, which takes the first as its
  // extended code, leaves one to end the field.
  return keys.Enter().Enter();
}

std::size_t CellOf(int column, int row) {
  return static_cast<std::size_t>((row - 1) * 80 + column - 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  // Fields lie within their row and leave the cell after them for the
  // cursor, as every form's do: the redraw follows the cursor's row, and a
  // cursor refused past column 80 would leave it on the next one.
  const int width = 1 + data[0] % 79;
  FieldUpperCase = (data[1] & 1) != 0;
  FieldColours = (data[1] & 2) == 0;
  const std::string defaultText =
      TrimRight(kDefaults.substr(0, std::min<std::size_t>(data[1] >> 2, width)));
  const int column = 1 + data[2] % (80 - width);

  std::string text;
  bool escaped = false;
  const auto run = headless::Run(KeysOf(std::span(data + 3, size - 3)),
                                 [&] {
                                   ScreenImage backdrop;
                                   backdrop.fill(kBackdrop);
                                   PutScreen(backdrop);
                                   MoveCursor(column, kRow);
                                   text = GetField(defaultText, width, escaped);
                                 },
                                 {.directory = RunDirectory(), .trace = false});

  Require(run.outcome == headless::Outcome::Returned, "the field ends at Enter");
  Require(FieldCharset == DefaultFieldCharset(), "the accepted set is put back");
  Require(text.size() <= static_cast<std::size_t>(width), "never longer than the field");
  Require(!text.ends_with(' '), "no trailing blanks");
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    Require(code >= 32 && code <= 125, "only accepted characters");
    Require(!FieldUpperCase || !(c >= 'a' && c <= 'z'), "folded to upper case");
  }
  Require(!escaped || text == defaultText, "Escape gives back the default");

  const std::size_t first = CellOf(column, kRow);
  const auto last = first + static_cast<std::size_t>(width);
  std::string shown;
  for (std::size_t cell = 0; cell < 80 * 25; ++cell) {
    const std::uint8_t character = run.screen.text[cell * 2];
    if (cell >= first && cell < last) {
      shown.push_back(static_cast<char>(character));
    } else {
      Require(character == kBackdrop, "nothing drawn outside the field");
    }
  }
  if (!escaped && defaultText.empty())
    Require(TrimRight(shown) == text, "the field shows its text");
  Require(run.screen.cursorRow == kRow - 1, "the cursor stays on the field's row");
  Require(run.screen.cursorColumn >= column - 1 && run.screen.cursorColumn < column - 1 + width,
          "the cursor stays in the field");
  FieldUpperCase = false;
  FieldColours = true;
  return 0;
}
