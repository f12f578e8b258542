/*
 * Predicts what a caller's terminal should show, so that a test can compare it with a real
 * session. ShownRows renders a frame to text for a charset, MenuRows applies it to two headless
 * runs of the program to find the rows that hold still, and ShowsRows checks a screen against
 * those.
 */
#include "platform/door/testing/shown_rows.h"

#include "platform/headless/run.h"
#include "platform/terminal/glyphs.h"
#include "platform/terminal/terminal_screen.h"
#include "shell/program.h"

namespace door::testing {

std::vector<std::string> ShownRows(const pc::Frame& frame, terminal::Charset charset) {
  const terminal::TerminalScreen screen =
      terminal::RenderFrame(frame, terminal::ColourMode::Colours16);
  std::vector<std::string> rows;
  for (int row = 0; row < pc::kRows; ++row) {
    std::string text;
    for (int column = 0; column < pc::kColumns; ++column) {
      const auto code = screen.cells[static_cast<std::size_t>(row * pc::kColumns + column)].code;
      // For code page 437 the glyph is looked up from the byte sent, so a character replaced on
      // the way appears here as its replacement.
      text += terminal::GlyphUtf8(charset == terminal::Charset::Utf8
                                      ? code
                                      : static_cast<std::uint8_t>(terminal::GlyphCp437(code)));
    }
    while (text.ends_with(' ')) text.pop_back();
    rows.push_back(text);
  }
  return rows;
}

std::vector<std::optional<std::string>> MenuRows(terminal::Charset charset) {
  // Rows the menu animates (the highlighted entry) differ between moments.
  const auto early = headless::Run({}, RunProgram, {.idleLimitMs = 2'000});
  // Half a second after the first moment, again from a fresh start without keys.
  const auto late = headless::Run({}, RunProgram, {.idleLimitMs = 2'500});
  const std::vector<std::string> a = ShownRows(early.screen, charset);
  const std::vector<std::string> b = ShownRows(late.screen, charset);
  std::vector<std::optional<std::string>> rows;
  for (std::size_t row = 0; row < a.size(); ++row) {
    // Rows A, B, C against A, X, C give A, nothing, C.
    rows.push_back(a[row] == b[row] ? std::optional<std::string>(a[row]) : std::nullopt);
  }
  return rows;
}

bool ShowsRows(const std::vector<std::optional<std::string>>& rows,
               const std::function<std::string(int)>& rowText) {
  for (std::size_t row = 0; row < rows.size(); ++row) {
    // An unknown row is passed over without asking rowText; a known empty row must still be empty.
    if (rows[row] && rowText(static_cast<int>(row)) != *rows[row]) return false;
  }
  return true;
}

}  // namespace door::testing
