/*
 * Plays a terminal: it turns the bytes a program writes into cells on a normal and an alternate
 * screen. Feed is a state machine that splits the stream into text, control characters and escape
 * sequences and hands each finished piece to Print, Control, Sequence or OperatingSystemCommand,
 * which move the cursor, change the pen or fill cells. Its state lives in members, so a sequence
 * may be split between calls. Sequences it has no case for go to a list of faults, and replies to
 * queries gather until TakeAnswers fetches them.
 */
#include "platform/terminal/testing/terminal_model.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <utility>

#include "platform/terminal/glyphs.h"

namespace terminal {

namespace {

// Splits at semicolons; an empty or unreadable field becomes -1, so "5;;7" gives 5, -1, 7. Even
// empty input gives one -1, so callers may read the first element unchecked.
std::vector<int> Numbers(std::string_view parameters) {
  std::vector<int> values;
  while (true) {
    const std::size_t semicolon = parameters.find(';');
    const std::string_view field = parameters.substr(0, semicolon);
    int value = -1;  // empty: the default
    if (!field.empty()) std::from_chars(field.data(), field.data() + field.size(), value);
    values.push_back(value);
    if (semicolon == std::string_view::npos) return values;
    parameters.remove_prefix(semicolon + 1);
  }
}

std::string LineText(const std::vector<TerminalModel::Cell>& line) {
  std::size_t end = line.size();
  while (end > 0 && line[end - 1].glyph == " ") --end;
  std::string text;
  for (std::size_t i = 0; i < end; ++i) text += line[i].glyph;
  return text;
}

// Only a missing parameter takes the fallback; an explicit 0 stays 0.
int Or(int value, int fallback) {
  return value < 0 ? fallback : value;
}

std::string Join(const std::vector<int>& values, std::size_t from, std::size_t count) {
  std::string s;
  for (std::size_t i = from; i < from + count && i < values.size(); ++i) {
    if (!s.empty()) s += ';';
    s += std::to_string(values[i]);
  }
  return s;
}

}  // namespace

// In the order of SGR 30 to 37, then 90 to 97: SGR 94 is entry 12, {92, 92, 255}.
const std::array<pc::Rgb, 16> TerminalModel::kDefaultPalette = {{
    {0, 0, 0},
    {205, 0, 0},
    {0, 205, 0},
    {205, 205, 0},
    {0, 0, 238},
    {205, 0, 205},
    {0, 205, 205},
    {229, 229, 229},
    {127, 127, 127},
    {255, 0, 0},
    {0, 255, 0},
    {255, 255, 0},
    {92, 92, 255},
    {255, 0, 255},
    {0, 255, 255},
    {255, 255, 255},
}};

TerminalModel::TerminalModel(int columns, int rows, Answers answers, Kind kind)
    : columns_(columns), rows_(rows), kind_(kind), answers_(answers) {
  if (answers_.theme) {
    palette_ = answers_.theme->palette;
    defaultBackground_ = answers_.theme->background;
  }
  Clear(normalScreen_);
  Clear(alternateScreen_);
}

void TerminalModel::Clear(Screen& s) const {
  s.assign(static_cast<std::size_t>(rows_), std::vector<Cell>(static_cast<std::size_t>(columns_)));
}

// Keeps the top left part of both screens, without reflowing lines; cells outside the new size are
// lost.
void TerminalModel::Resize(int columns, int rows) {
  columns_ = columns;
  rows_ = rows;
  for (Screen* s : {&normalScreen_, &alternateScreen_}) {
    s->resize(static_cast<std::size_t>(rows));
    for (auto& line : *s) line.resize(static_cast<std::size_t>(columns));
  }
  column_ = std::min(column_, columns - 1);
  row_ = std::min(row_, rows - 1);
  wrapPending_ = false;
}

const TerminalModel::Cell& TerminalModel::At(int column, int row) const {
  return screen()[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

std::string TerminalModel::RowText(int row) const {
  return LineText(screen()[static_cast<std::size_t>(row)]);
}

// Leaves out blank rows at the bottom but keeps those in between as empty lines.
std::string TerminalModel::NormalScreenText() const {
  std::vector<std::string> lines;
  for (const auto& line : normalScreen_) {
    lines.push_back(LineText(line));
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  std::string text;
  for (const std::string& line : lines) text += line + '\n';
  return text;
}

bool TerminalModel::attributesReset() const {
  return pen_.foreground.empty() && pen_.background.empty() && !pen_.blink && !pen_.bold &&
         !pen_.reverse;
}

// Only the ground state reaches the code below the switch; the other states use up their byte and
// continue.
void TerminalModel::Feed(std::string_view bytes) {
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    switch (state_) {
      case State::Escape:
        if (c == '[' || c == ']') {
          state_ = c == '[' ? State::Csi : State::Osc;
          parameters_.clear();
        } else if (c == '7') {
          // One saved position serves both ESC 7 and mode 1049, so whichever saved last decides
          // where either returns.
          savedColumn_ = column_;
          savedRow_ = row_;
          state_ = State::Ground;
        } else if (c == '8') {
          column_ = savedColumn_;
          row_ = savedRow_;
          wrapPending_ = false;
          state_ = State::Ground;
        } else {
          faults_.push_back(std::string("ESC ") + c);
          state_ = State::Ground;
        }
        continue;
      case State::Csi:
        // A final byte ends the sequence and everything before it is collected: ESC [ ?25l gives
        // the parameters "?25" and the final byte 'l'.
        if (byte >= 0x40 && byte <= 0x7E) {
          state_ = State::Ground;
          Sequence(parameters_, c);
        } else {
          parameters_ += c;
        }
        continue;
      case State::Osc:
        if (c == '\a') {
          state_ = State::Ground;
          OperatingSystemCommand(parameters_);
        } else if (byte == 0x1B) {
          state_ = State::OscEscape;
        } else if (parameters_.empty() && (c == 'P' || c == 'R')) {
          // The Linux console's palette: P and seven hex digits, or R.
          state_ = c == 'P' ? State::LinuxPalette : State::Ground;
          if (c == 'R') palette_ = kDefaultPalette;
        } else {
          parameters_ += c;
        }
        continue;
      case State::OscEscape:
        state_ = State::Ground;
        if (c == '\\') {
          OperatingSystemCommand(parameters_);
        } else {
          faults_.push_back("OSC " + parameters_ + " broken off");
        }
        continue;
      case State::LinuxPalette:
        parameters_ += c;
        if (parameters_.size() == 7) {
          state_ = State::Ground;
          // The first digit is the entry, the other six its colour: 4FF8000 sets entry 4 to {255,
          // 128, 0}, the casts cutting off the higher bits.
          const unsigned long value = std::stoul(parameters_, nullptr, 16);
          palette_[value >> 24 & 15] = {static_cast<std::uint8_t>(value >> 16),
                                        static_cast<std::uint8_t>(value >> 8),
                                        static_cast<std::uint8_t>(value)};
        }
        continue;
      case State::Ground:
        break;
    }
    if (utf8Left_ > 0) {
      utf8_ += c;
      if (--utf8Left_ == 0) Print(utf8_);
      continue;
    }
    if (byte == 0x1B) {
      state_ = State::Escape;
    } else if (kind_ == Kind::BbsClient &&
               std::string_view("\a\b\t\n\f\r").find(c) == std::string_view::npos && byte != 0x7F) {
      // Every other byte is a glyph of code page 437, controls' pictures too.
      Print(std::string(GlyphUtf8(byte)));
    } else if (byte < 0x20) {
      Control(c);
    } else if (byte < 0x80) {
      Print(std::string(1, c));
    } else {
      utf8_ = std::string(1, c);
      // Counts the bytes still to come after the lead byte: in E2 94 80 the E2 asks for two more
      // before Print gets the whole glyph.
      utf8Left_ = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : 1;
    }
  }
}

// Each glyph takes one cell. On the last column the kinds differ: a BBS client wraps at once,
// while otherwise the cursor stays there with wrapPending_ set and wraps only when another glyph
// follows, which counts as a fault.
void TerminalModel::Print(std::string glyph) {
  if (wrapPending_) {
    // xterm would wrap here; the face must never rely on it.
    faults_.push_back("text after the last column");
    wrapPending_ = false;
    column_ = 0;
    LineFeed();
  }
  Cell& cell = screen()[static_cast<std::size_t>(row_)][static_cast<std::size_t>(column_)];
  cell = pen_;
  cell.glyph = std::move(glyph);
  if (column_ == columns_ - 1 && kind_ == Kind::BbsClient) {
    // A glyph in the bottom right cell therefore scrolls the screen, unless mode 7 is off; then
    // the cursor stays and the next glyph overwrites this one.
    if (autowrap_) {
      column_ = 0;
      LineFeed();
    }
  } else if (column_ == columns_ - 1) {
    wrapPending_ = true;
  } else {
    ++column_;
  }
}

// Keeps the column. On the bottom row the top row is discarded and a row of default cells added,
// so the number of rows and row_ stay as they are.
void TerminalModel::LineFeed() {
  if (row_ < rows_ - 1) {
    ++row_;
    return;
  }
  Screen& s = screen();
  s.erase(s.begin());
  s.emplace_back(static_cast<std::size_t>(columns_));
}

// Called before moves that keep the current column or count from it. With a wrap pending the
// cursor is neither plainly on the last column nor past it, so such a move is a fault.
void TerminalModel::Relative(const char* what) {
  if (wrapPending_) faults_.push_back(std::string(what) + " from the last column");
  wrapPending_ = false;
}

void TerminalModel::Control(char c) {
  switch (c) {
    case '\r':
      column_ = 0;
      wrapPending_ = false;
      return;
    case '\n':
      Relative("line feed");
      LineFeed();
      return;
    case '\b':
      Relative("backspace");
      column_ = std::max(column_ - 1, 0);
      return;
    default:
      faults_.push_back("control " + std::to_string(static_cast<int>(c)));
  }
}

// Emptying the buffer on the way out keeps an answer from being sent twice.
std::string TerminalModel::TakeAnswers() {
  return std::exchange(answered_, {});
}

void TerminalModel::OperatingSystemCommand(std::string_view text) {
  if (text == "104") {
    palette_ = kDefaultPalette;
    return;
  }
  if (text.starts_with("104;")) {
    // The entries named, each back to its built-in colour.
    for (std::string_view rest = text.substr(4); !rest.empty();) {
      const std::size_t semicolon = std::min(rest.find(';'), rest.size());
      int index = -1;
      std::from_chars(rest.data(), rest.data() + semicolon, index);
      if (index < 0 || index > 15) {
        faults_.push_back("OSC 104 entry " + std::string(rest.substr(0, semicolon)));
      } else {
        palette_[static_cast<std::size_t>(index)] =
            kDefaultPalette[static_cast<std::size_t>(index)];
      }
      rest.remove_prefix(std::min(semicolon + 1, rest.size()));
    }
    return;
  }
  if (text == "111") {
    // This is kWhite even when the answers' theme set another background at the start.
    defaultBackground_ = kWhite;
    return;
  }
  if (text == "11;?") {
    char answer[64];
    const pc::Rgb& c = defaultBackground_;
    // Each component is doubled to four digits: 205 is cd, sent as cdcd.
    std::snprintf(answer, sizeof answer, "\x1b]11;rgb:%02x%02x/%02x%02x/%02x%02x\x1b\\", c.r, c.r,
                  c.g, c.g, c.b, c.b);
    if (answers_.palette == Answers::Palette::Both) answered_ += answer;
    // Held back until the device attributes have been answered, so the program gets the two
    // replies in the wrong order.
    if (answers_.palette == Answers::Palette::WrongOrder) lateAnswers_ += answer;
    return;
  }
  unsigned red = 0, green = 0, blue = 0;
  // Two digits a component make exactly 15 characters, as in 11;rgb:ff/80/00. The length is
  // checked because sscanf would accept shorter components and ignore trailing text.
  if (text.starts_with("11;") && text.size() == 15 &&
      std::sscanf(std::string(text).c_str(), "11;rgb:%2x/%2x/%2x", &red, &green, &blue) == 3) {
    defaultBackground_ = {static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                          static_cast<std::uint8_t>(blue)};
    return;
  }
  if (!text.starts_with("4;")) {
    faults_.push_back("OSC " + std::string(text));
    return;
  }
  // Entries and values alternate: "4;1;?;2;rgb:00/80/ff" asks for entry 1 and sets entry 2.
  const std::vector<std::string_view> fields = [&] {
    std::vector<std::string_view> f;
    std::string_view rest = text.substr(2);
    for (std::size_t semicolon; (semicolon = rest.find(';')) != std::string_view::npos;) {
      f.push_back(rest.substr(0, semicolon));
      rest.remove_prefix(semicolon + 1);
    }
    f.push_back(rest);
    return f;
  }();
  for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
    int index = -1;
    std::from_chars(fields[i].data(), fields[i].data() + fields[i].size(), index);
    if (index < 0 || index > 15) {
      faults_.push_back("OSC 4 entry " + std::string(fields[i]));
      continue;
    }
    pc::Rgb& entry = palette_[static_cast<std::size_t>(index)];
    if (fields[i + 1] == "?") {
      // xterm answers with four hex digits a component.
      char answer[64];
      std::snprintf(answer, sizeof answer, "\x1b]4;%d;rgb:%02x%02x/%02x%02x/%02x%02x\x1b\\", index,
                    entry.r, entry.r, entry.g, entry.g, entry.b, entry.b);
      if (answers_.palette == Answers::Palette::Both) answered_ += answer;
      if (answers_.palette == Answers::Palette::WrongOrder) lateAnswers_ += answer;
      continue;
    }
    unsigned r = 0, g = 0, b = 0;
    if (std::sscanf(std::string(fields[i + 1]).c_str(), "rgb:%2x/%2x/%2x", &r, &g, &b) != 3 ||
        fields[i + 1].size() != 12) {
      faults_.push_back("OSC 4 colour " + std::string(fields[i + 1]));
      continue;
    }
    entry = {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
             static_cast<std::uint8_t>(b)};
  }
}

// A program can ask for colours and then for this, and take this reply as the sign that no colour
// answer will follow; the late answers sent after it break that assumption.
void TerminalModel::DeviceAttributesAsked() {
  if (answers_.palette == Answers::Palette::Nothing) return;
  answered_ += "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c";
  answered_ += std::exchange(lateAnswers_, {});
}

// Colours are kept as SGR text and looked up only here, so a palette change also alters cells
// already written. Bold and reverse are not applied.
pc::Rgb TerminalModel::Shown(const Cell& cell, bool background) const {
  const std::string& sgr = background ? cell.background : cell.foreground;
  if (sgr.empty()) return background ? defaultBackground_ : pc::Rgb{0, 0, 0};
  const std::vector<int> n = Numbers(sgr);
  if (n.size() == 5 && n[1] == 2) {
    return {static_cast<std::uint8_t>(n[2]), static_cast<std::uint8_t>(n[3]),
            static_cast<std::uint8_t>(n[4])};
  }
  if (n.size() == 3 && n[1] == 5) {
    const int i = n[2];
    if (i < 16) return palette_[static_cast<std::size_t>(i)];
    if (i >= 232) {
      // The grey ramp: 232 gives 8, 255 gives 238.
      const auto level = static_cast<std::uint8_t>(8 + 10 * (i - 232));
      return {level, level, level};
    }
    const auto cube = [](int step) {
      return static_cast<std::uint8_t>(step == 0 ? 0 : 55 + 40 * step);
    };
    // Three base-6 digits: 208 less 16 is 192, which is 5, 2, 0 and so {255, 135, 0}.
    return {cube((i - 16) / 36), cube((i - 16) / 6 % 6), cube((i - 16) % 6)};
  }
  // 31 and 41 give entry 1, 97 and 107 entry 15.
  const int p = n[0] % 10 + (n[0] >= 90 ? 8 : 0);
  return palette_[static_cast<std::size_t>(p)];
}

void TerminalModel::Sequence(std::string_view parameters, char final) {
  if (!parameters.empty() && parameters.front() == '?') {
    if (parameters.ends_with("$") && final == 'p') {  // a query of a mode
      if (answers_.synchronizedOutput && parameters == "?2026$") answered_ += "\x1b[?2026;2$y";
      return;
    }
    if (final == 'h' || final == 'l') {
      for (const int mode : Numbers(parameters.substr(1))) SetMode(mode, final == 'h');
      return;
    }
    faults_.push_back("CSI " + std::string(parameters) + final);
    return;
  }
  const std::vector<int> n = Numbers(parameters);
  // Movements default to 1; J and c default to 0 and so read n[0] again.
  const int first = Or(n[0], 1);
  // BBS clients know the cursor movements of ANSI.SYS, not CHA and VPA.
  if (kind_ == Kind::BbsClient && (final == 'G' || final == 'd')) {
    faults_.push_back(std::string("CSI ") + final + " to a BBS client");
    return;
  }
  switch (final) {
    case 'H':
      // Positions are 1-based and clipped to the screen: CSI 5;200H on 80 columns and 25 rows
      // gives row_ 4 and column_ 79.
      column_ = std::min(Or(n.size() > 1 ? n[1] : -1, 1), columns_) - 1;
      row_ = std::min(first, rows_) - 1;
      wrapPending_ = false;
      return;
    case 'G':
      column_ = std::min(first, columns_) - 1;
      wrapPending_ = false;
      return;
    case 'd':
      Relative("row move");
      row_ = std::min(first, rows_) - 1;
      return;
    case 'A':
      Relative("cursor up");
      row_ = std::max(row_ - first, 0);
      return;
    case 'B':
      Relative("cursor down");
      row_ = std::min(row_ + first, rows_ - 1);
      return;
    case 'C':
      Relative("cursor forward");
      column_ = std::min(column_ + first, columns_ - 1);
      return;
    case 'D':
      Relative("cursor back");
      column_ = std::max(column_ - first, 0);
      return;
    case 'J': {
      // Erased cells take the pen's background but none of its other attributes.
      const Cell blank{" ", "", pen_.background};
      if (Or(n[0], 0) == 2) {
        for (auto& line : screen()) std::fill(line.begin(), line.end(), blank);
        return;
      }
      if (Or(n[0], 0) == 0) {
        Screen& s = screen();
        auto& line = s[static_cast<std::size_t>(row_)];
        std::fill(line.begin() + column_, line.end(), blank);
        for (auto below = s.begin() + row_ + 1; below != s.end(); ++below)
          std::fill(below->begin(), below->end(), blank);
        return;
      }
      break;
    }
    case 'm':
      SelectGraphics(parameters);
      return;
    case 'c':
      if (Or(n[0], 0) == 0) {
        DeviceAttributesAsked();
        return;
      }
      break;
    default:
      break;
  }
  faults_.push_back("CSI " + std::string(parameters) + final);
}

void TerminalModel::SetMode(int mode, bool on) {
  switch (mode) {
    case 7:
      autowrap_ = on;
      return;
    case 25:
      cursorVisible_ = on;
      return;
    case 1049:
      // Entering twice must not save the cursor again: that would overwrite the position on the
      // normal screen.
      if (on == alternate_) return;
      if (on) {
        savedColumn_ = column_;
        savedRow_ = row_;
        alternate_ = true;
        Clear(alternateScreen_);
      } else {
        alternate_ = false;
        column_ = savedColumn_;
        row_ = savedRow_;
      }
      wrapPending_ = false;
      return;
    case 2004:
      bracketedPaste_ = on;
      return;
    case 2026:
      synchronizing_ = on;
      // The program has finished a frame, so the callback sees a complete screen. It runs on each
      // switch-off, even without a switch-on before.
      if (!on && onFrameEnd_) onFrameEnd_(*this);
      return;
    default:
      faults_.push_back("mode " + std::to_string(mode));
  }
}

// Applies the codes from left to right to the pen that Print copies into cells. An empty list
// counts as 0 and resets it.
void TerminalModel::SelectGraphics(std::string_view parameters) {
  const std::vector<int> n = Numbers(parameters);
  for (std::size_t i = 0; i < n.size(); ++i) {
    const int p = Or(n[i], 0);
    if (p == 0) {
      pen_ = Cell{};
    } else if (p == 1) {
      pen_.bold = true;
    } else if (p == 22) {
      pen_.bold = false;
    } else if (p == 7 && kind_ != Kind::BbsClient) {
      pen_.reverse = true;
    } else if (p == 27 && kind_ != Kind::BbsClient) {
      pen_.reverse = false;
    } else if (p == 5) {
      pen_.blink = true;
    } else if (p == 25) {
      pen_.blink = false;
    } else if (kind_ == Kind::BbsClient && !(p >= 30 && p <= 37) && !(p >= 40 && p <= 47)) {
      // Stands before the extended and bright colours so that a BBS client never reaches them;
      // reverse also ends up here, as its branches exclude that kind.
      faults_.push_back("SGR " + std::to_string(p) + " to a BBS client");
    } else if ((p == 38 || p == 48) && i + 1 < n.size() && (n[i + 1] == 2 || n[i + 1] == 5)) {
      // Takes the whole colour as one unit: in 38;5;208;1 the foreground becomes "38;5;208" and
      // the loop goes on at 1, which is bold.
      const std::size_t count = n[i + 1] == 2 ? 5 : 3;
      (p == 38 ? pen_.foreground : pen_.background) = Join(n, i, count);
      i += count - 1;
    } else if ((p >= 30 && p <= 37) || (p >= 90 && p <= 97)) {
      pen_.foreground = std::to_string(p);
    } else if ((p >= 40 && p <= 47) || (p >= 100 && p <= 107)) {
      pen_.background = std::to_string(p);
    } else {
      faults_.push_back("SGR " + std::to_string(p));
    }
  }
}

}  // namespace terminal
