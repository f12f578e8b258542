/*
 * Feeds bytes to a libvterm terminal and reports where the picture it ends up with departs from a
 * wanted screen. Feed hands the bytes to libvterm, which updates its own cell grid and calls back
 * into OnTerminalProperty and OnOsc. Those two keep the state that is not read from the grid:
 * whether the cursor shows, and the palette entries set so far. RowText, DefaultColoured and
 * Differences then read cells back one at a time, within the size that the constructor or the last
 * Resize recorded. Differences adds the kept cursor and palette state to its comparison.
 */
#include "platform/terminal/testing/vterm_mirror.h"

#include <vterm.h>

#include <charconv>
#include <cstdio>

#include "platform/text/cp437.h"
#include "platform/text/utf8.h"

namespace terminal {

namespace {

// A colour as the terminal holds it, and as the face means it in `mode`:
// 0xRRGGBB in 24-bit mode, a palette index in the others.
std::string Described(const VTermColor& colour) {
  char text[32];
  // The defaults are tested first because libvterm marks them with flags beside the colour's type,
  // so a default colour would also pass as an indexed or RGB one.
  if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) return "default";
  if (VTERM_COLOR_IS_INDEXED(&colour)) {
    std::snprintf(text, sizeof text, "index %d", colour.indexed.idx);
  } else {
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.rgb.red, colour.rgb.green,
                  colour.rgb.blue);
  }
  return text;
}

std::string Meant(ColourMode mode, std::uint32_t colour) {
  char text[32];
  if (mode == ColourMode::TrueColour) {
    std::snprintf(text, sizeof text, "#%06x", colour);
  } else {
    std::snprintf(text, sizeof text, "index %u", colour);
  }
  return text;
}

// "rgb:RR/GG/BB", two hex digits a component, as the face sends it.
std::optional<pc::Rgb> ParseRgb(std::string_view text) {
  // Twelve characters are the four of "rgb:", three pairs of digits and two slashes, which puts
  // the slashes at offsets 6 and 9.
  if (text.size() != 12 || !text.starts_with("rgb:") || text[6] != '/' || text[9] != '/') {
    return std::nullopt;
  }
  std::uint8_t components[3];
  for (int i = 0; i < 3; ++i) {
    // The pairs start at offsets 4, 7 and 10.
    const char* first = text.data() + 4 + 3 * i;
    const auto [end, error] = std::from_chars(first, first + 2, components[i], 16);
    // from_chars is content with a single digit, so the end is checked as well: "1x" would parse
    // as 1 but stop one character short.
    if (error != std::errc{} || end != first + 2) return std::nullopt;
  }
  return pc::Rgb{components[0], components[1], components[2]};
}

}  // namespace

// libvterm takes rows before columns, here and in vterm_set_size, the reverse of this class's own
// order.
VtermMirror::VtermMirror(int columns, int rows)
    : vterm_(vterm_new(rows, columns)), columns_(columns), rows_(rows) {
  vterm_set_utf8(vterm_, 1);
  screen_ = vterm_obtain_screen(vterm_);
  // libvterm keeps the pointer to this table rather than a copy, so the table has to outlive the
  // terminal. Being static it is shared by all mirrors; the user pointer, `this`, tells them
  // apart.
  static const VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks c{};
    c.settermprop = [](VTermProp property, VTermValue* value, void* user) {
      return OnTerminalProperty(property, value, user);
    };
    return c;
  }();
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  // Consulted for sequences libvterm does not handle itself. This table is static for the same
  // reason as the one above.
  static const VTermParserCallbacks fallbacks = [] {
    VTermParserCallbacks c{};
    c.osc = [](const char* command, size_t length, void* user) {
      return OnOsc(command, length, user);
    };
    return c;
  }();
  vterm_screen_set_unrecognised_fallbacks(screen_, &fallbacks, this);
  // The reset comes after the callbacks are in place, so that the properties it sets reach
  // cursorVisible_. Hiding the cursor has to follow it, since a reset shows the cursor again.
  vterm_screen_reset(screen_, 1);
  Feed("\x1b[?25l");
}

VtermMirror::~VtermMirror() {
  vterm_free(vterm_);
}

// The value comes as void* so that the header can do without libvterm's types. Properties other
// than cursor visibility are accepted and ignored.
int VtermMirror::OnTerminalProperty(int property, void* value, void* user) {
  if (property == VTERM_PROP_CURSORVISIBLE) {
    static_cast<VtermMirror*>(user)->cursorVisible_ = static_cast<VTermValue*>(value)->boolean;
  }
  return 1;
}

// Returns 1 when the entry was taken and 0 when not. For "4;3;rgb:AA/55/00" the separator is at 3,
// the index is 3 and the rest is the colour. A sequence that sets several entries at once is
// refused, because what follows the first index is then longer than ParseRgb accepts.
int VtermMirror::OnOsc(const char* command, std::size_t length, void* user) {
  // "4;N;rgb:RR/GG/BB" sets palette entry N.
  const std::string_view text(command, length);
  if (!text.starts_with("4;")) return 0;
  const std::size_t separator = text.find(';', 2);
  // Stays -1 when no digits follow "4;", which the range check below turns away.
  int index = -1;
  std::from_chars(text.data() + 2, text.data() + std::min(separator, text.size()), index);
  const auto colour =
      separator == std::string_view::npos ? std::nullopt : ParseRgb(text.substr(separator + 1));
  if (index < 0 || index > 15 || !colour) return 0;
  static_cast<VtermMirror*>(user)->palette_[static_cast<std::size_t>(index)] = colour;
  return 1;
}

// The callbacks run within this call, so cursorVisible_ and palette_ are up to date when it
// returns. A sequence may be split between two calls, as libvterm keeps its parser state.
void VtermMirror::Feed(std::string_view bytes) {
  vterm_input_write(vterm_, bytes.data(), bytes.size());
}

void VtermMirror::Resize(int columns, int rows) {
  // The loops over cells use these two, so they must change together with libvterm's size. The
  // palette entries are kept through a resize.
  columns_ = columns;
  rows_ = rows;
  vterm_set_size(vterm_, rows, columns);
  Feed("\x1b[?25l");
}

std::string VtermMirror::RowText(int row) const {
  std::string text;
  for (int column = 0; column < columns_; ++column) {
    VTermScreenCell held{};
    vterm_screen_get_cell(screen_, VTermPos{row, column}, &held);
    // A cell never written holds 0 as its first character and reads as a space.
    text::AppendUtf8(held.chars[0] == 0 ? U' ' : held.chars[0], text);
  }
  while (text.ends_with(' ')) text.pop_back();
  return text;
}

std::vector<std::pair<int, int>> VtermMirror::DefaultColoured(std::size_t most) const {
  std::vector<std::pair<int, int>> cells;
  for (int row = 0; row < rows_ && cells.size() < most; ++row) {
    for (int column = 0; column < columns_ && cells.size() < most; ++column) {
      VTermScreenCell held{};
      vterm_screen_get_cell(screen_, VTermPos{row, column}, &held);
      // A blank cell shows nothing of its foreground, so only its background can count against it.
      const bool blank = held.chars[0] == 0 || held.chars[0] == U' ';
      if (VTERM_COLOR_IS_DEFAULT_BG(&held.bg) || (!blank && VTERM_COLOR_IS_DEFAULT_FG(&held.fg))) {
        cells.emplace_back(column, row);
      }
    }
  }
  return cells;
}

std::vector<std::string> VtermMirror::Differences(const TerminalScreen& screen, ColourMode mode,
                                                  int originColumn, int originRow,
                                                  std::size_t most) const {
  std::vector<std::string> differences;
  const auto differ = [&](std::string what) {
    // Once `most` is reached, further differences are dropped while the comparison runs on.
    if (differences.size() < most) differences.push_back(std::move(what));
  };
  const std::uint32_t black = TerminalColour(mode, 0, pc::Rgb{});
  const bool indexed = mode != ColourMode::TrueColour;
  // A default colour never matches, even if it would look the same, because what it shows is up to
  // the terminal. In 24-bit mode the components are packed as 0xRRGGBB: red AA, green 55, blue 00
  // gives 0xAA5500.
  const auto holds = [indexed](const VTermColor& colour, std::uint32_t meant) {
    if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) return false;
    if (indexed) return VTERM_COLOR_IS_INDEXED(&colour) && colour.indexed.idx == meant;
    return VTERM_COLOR_IS_RGB(&colour) &&
           (std::uint32_t{colour.rgb.red} << 16 | std::uint32_t{colour.rgb.green} << 8 |
            colour.rgb.blue) == meant;
  };
  for (int row = 0; row < rows_; ++row) {
    for (int column = 0; column < columns_; ++column) {
      VTermScreenCell held{};
      vterm_screen_get_cell(screen_, VTermPos{row, column}, &held);
      const char32_t glyph = held.chars[0] == 0 ? U' ' : held.chars[0];
      // Position within the screen: with originColumn 26, terminal column 25 gives -1 and lies
      // outside, while column 26 gives 0.
      const int c = column - originColumn;
      const int r = row - originRow;
      const auto where = [column, row] {
        return "terminal cell " + std::to_string(column) + "," + std::to_string(row) + ": ";
      };
      if (c < 0 || c >= pc::kColumns || r < 0 || r >= pc::kRows) {
        if (glyph != U' ') differ(where() + "outside the screen, not blank");
        if (!holds(held.bg, black)) differ(where() + "outside the screen, " + Described(held.bg));
        continue;
      }
      const TerminalCell& cell = screen.cells[static_cast<std::size_t>(r * pc::kColumns + c)];
      const char32_t meant = cell.code == 0x20 ? U' ' : text::Cp437ToUnicode(cell.code);
      // A second character in the cell would be a combining mark, which no code page 437 glyph
      // needs, so it counts as a difference too.
      if (glyph != meant || held.chars[1] != 0) {
        differ(where() + "glyph U+" + std::to_string(glyph) + ", not code " +
               std::to_string(cell.code));
      }
      // kAnyColour marks a cell whose foreground does not matter; the background has no such
      // exemption.
      if (cell.foreground != kAnyColour && !holds(held.fg, cell.foreground)) {
        differ(where() + "foreground " + Described(held.fg) + ", not " +
               Meant(mode, cell.foreground));
      }
      if (!holds(held.bg, cell.background)) {
        differ(where() + "background " + Described(held.bg) + ", not " +
               Meant(mode, cell.background));
      }
    }
  }
  if (cursorVisible_ != screen.cursorVisible) {
    differ(std::string("cursor ") + (cursorVisible_ ? "shown" : "hidden"));
  }
  VTermPos cursor{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &cursor);
  // The position is compared only when the screen wants the cursor shown, so a hidden one may rest
  // anywhere.
  if (screen.cursorVisible && (cursor.col != originColumn + screen.cursorColumn ||
                               cursor.row != originRow + screen.cursorRow)) {
    differ("cursor at " + std::to_string(cursor.col) + "," + std::to_string(cursor.row));
  }
  if (mode == ColourMode::Palette) {
    for (std::size_t i = 0; i < palette_.size(); ++i) {
      // An entry that no OSC 4 has set is still empty and so unequal to any colour.
      if (palette_[i] != screen.palette[i]) differ("palette entry " + std::to_string(i));
    }
  }
  return differences;
}

}  // namespace terminal
