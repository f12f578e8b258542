#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/frame.h"

namespace terminal {

// What the terminal answers to the face's queries.
struct TerminalAnswers {
  enum class Palette : std::uint8_t {
    Nothing,     // neither the palette nor the device attributes (GNU screen)
    OnlyFence,   // the device attributes alone: no palette to give
    Both,        // each palette entry asked for, then the attributes (xterm)
    WrongOrder,  // both, the palette's late
  } palette = Palette::Nothing;
  bool synchronizedOutput = false;  // answers that it knows synchronized output
  // Colours set at run time (OSC 4, OSC 11), as a theme script sets them,
  // over the built-in ones that the resets (OSC 104, OSC 111) bring back.
  struct Theme {
    std::array<pc::Rgb, 16> palette;
    pc::Rgb background;
  };
  std::optional<Theme> theme{};
};

// A small terminal emulator for tests: it understands the sequences the
// terminal face sends, keeps the normal and the alternate screen and a
// palette of 16 colours, answers queries as it is told to, and records
// anything else it is sent (and any cursor movement that real terminals
// would disagree on) as a fault.
class TerminalModel {
 public:
  using Answers = TerminalAnswers;

  struct Cell {
    std::string glyph = " ";  // UTF-8
    std::string foreground;   // the SGR parameters that set it, "" for the default
    std::string background;
    bool blink = false;
    bool bold = false;
    bool reverse = false;  // reverse video
  };

  // An xterm-like terminal of UTF-8, or a BBS client: code page 437 bytes,
  // the sixteen colours with bold and blink, the cursor movements of
  // ANSI.SYS, no queries answered, and a line that wraps as soon as its last
  // column is written (unless autowrap is turned off).
  enum class Kind : std::uint8_t { Xterm, BbsClient };

  TerminalModel(int columns, int rows, Answers answers = {}, Kind kind = Kind::Xterm);

  void Feed(std::string_view bytes);
  // The answers to queries fed since the last call.
  std::string TakeAnswers();
  // Called at the end of each synchronized frame.
  void OnFrameEnd(std::function<void(const TerminalModel&)> call) { onFrameEnd_ = std::move(call); }

  // The colour a cell shows, its foreground or background, through the
  // palette; the defaults are a light theme's black on white (OSC 11 sets
  // the background).
  pc::Rgb Shown(const Cell& cell, bool background) const;
  const std::array<pc::Rgb, 16>& palette() const { return palette_; }
  pc::Rgb defaultBackground() const { return defaultBackground_; }
  static constexpr pc::Rgb kWhite{255, 255, 255};
  // xterm's palette, which the model starts with (unless a theme set
  // another) and OSC 104 restores.
  static const std::array<pc::Rgb, 16> kDefaultPalette;

  const Cell& At(int column, int row) const;  // 0-based, on the screen in use
  std::string RowText(int row) const;         // the glyphs of a row, trailing blanks dropped
  // The rows of the normal screen down to the last that is not blank, each
  // ended by '\n'.
  std::string NormalScreenText() const;

  bool alternateScreen() const { return alternate_; }
  bool autowrap() const { return autowrap_; }
  bool cursorVisible() const { return cursorVisible_; }
  bool bracketedPaste() const { return bracketedPaste_; }
  bool synchronizing() const { return synchronizing_; }
  bool attributesReset() const;  // no colour or attribute in force
  int cursorColumn() const { return column_; }
  int cursorRow() const { return row_; }
  const std::vector<std::string>& faults() const { return faults_; }

  void Resize(int columns, int rows);

 private:
  using Screen = std::vector<std::vector<Cell>>;

  Screen& screen() { return alternate_ ? alternateScreen_ : normalScreen_; }
  const Screen& screen() const { return alternate_ ? alternateScreen_ : normalScreen_; }
  void Print(std::string glyph);
  void LineFeed();
  void Control(char c);
  void Sequence(std::string_view parameters, char final);
  void SetMode(int mode, bool on);
  void SelectGraphics(std::string_view parameters);
  void Relative(const char* what);
  void Clear(Screen& s) const;
  void OperatingSystemCommand(std::string_view text);
  void DeviceAttributesAsked();

  int columns_, rows_;
  Kind kind_;
  bool autowrap_ = true;
  Screen normalScreen_, alternateScreen_;
  bool alternate_ = false;
  int column_ = 0, row_ = 0;
  int savedColumn_ = 0, savedRow_ = 0;
  bool wrapPending_ = false;
  Cell pen_;
  bool cursorVisible_ = true, bracketedPaste_ = false, synchronizing_ = false;

  // Parser state.
  enum class State { Ground, Escape, Csi, Osc, OscEscape, LinuxPalette } state_ = State::Ground;
  std::string parameters_;
  std::string utf8_;
  int utf8Left_ = 0;

  Answers answers_;
  std::string answered_;
  std::string lateAnswers_;  // held back until after the fence
  std::array<pc::Rgb, 16> palette_ = kDefaultPalette;
  pc::Rgb defaultBackground_ = kWhite;
  std::function<void(const TerminalModel&)> onFrameEnd_;

  std::vector<std::string> faults_;
};

}  // namespace terminal
