// Frames through the terminal's screen writer, fed to libvterm, a terminal
// emulator nobody here wrote: after every frame the terminal holds exactly
// the frame's glyphs and colours, in every colour mode, through resizes and
// partial updates. The frames are the program's own screens, in its palette
// at any fade level, and any text, attributes, DAC, cursor and blink phase.
//
// Input: a byte choosing the colour mode (0 24-bit, 1 256 colours, 2 16
// colours, 3 palette; the rest likewise modulo 4), then changes, each
// followed by the frame it makes: an operation byte (modulo 8) and its
// operands:
//   0 s l     one of the program's screens (s), in its palette at level l
//   1 o n b.. n bytes of text memory from offset o (cells and attributes)
//   2 i r g b DAC entry i
//   3 i v     attribute controller register i
//   4 c r v   the cursor to column c, row r, shown if v is odd
//   5 f       the frame number on by f (the blink phase)
//   6 a       the adapter
//   7 c r     the terminal resized to 80 + c columns and 25 + r rows
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "fuzz/fuzz_check.h"
#include "platform/pc/frame.h"
#include "platform/terminal/screen_writer.h"
#include "platform/terminal/testing/vterm_mirror.h"
#include "resources/palette.h"
#include "resources/screens.h"

namespace {

using terminal::ColourMode;

constexpr ColourMode kModes[] = {ColourMode::TrueColour, ColourMode::Colours256,
                                 ColourMode::Colours16, ColourMode::Palette};
constexpr pc::Adapter kAdapters[] = {pc::Adapter::Vga, pc::Adapter::Ega, pc::Adapter::Cga,
                                     pc::Adapter::Mda};
const ScreenImage* const kScreens[] = {&mainmenu, &ArtData,  &CodeData, &MusiData, &LitData,
                                       &CourData, &DistData, &FNSHDATA, &commfnsh};
constexpr int kMostExtraColumns = 120;
constexpr int kMostExtraRows = 50;

// How many frames were checked, said as the process ends.
struct FrameCount {
  unsigned long long frames = 0;
  ~FrameCount() { std::fprintf(stderr, "frames checked: %llu\n", frames); }
} frameCount;

// Reads the input's bytes in turn; past the end every byte is 0.
class Bytes {
 public:
  explicit Bytes(std::span<const std::uint8_t> data) : data_(data) {}
  bool empty() const { return data_.empty(); }
  std::uint8_t Next() {
    if (data_.empty()) return 0;
    const std::uint8_t b = data_.front();
    data_ = data_.subspan(1);
    return b;
  }

 private:
  std::span<const std::uint8_t> data_;
};

void ShowScreen(pc::Frame& frame, std::uint8_t screen, std::uint8_t level) {
  frame.text = *kScreens[screen % std::size(kScreens)];
  const unsigned fadeLevel = level % 64;
  for (std::size_t i = 0; i < frame.dac.size(); ++i) {
    frame.dac[i] = {static_cast<std::uint8_t>(fadeLevel * ScreenPalette[i] / 63),
                    static_cast<std::uint8_t>(fadeLevel * ScreenPalette[256 + i] / 63),
                    static_cast<std::uint8_t>(fadeLevel * ScreenPalette[512 + i] / 63)};
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  Bytes in(std::span(data, size));
  const ColourMode mode = kModes[in.Next() % std::size(kModes)];
  terminal::ScreenWriter writer(mode);
  int columns = pc::kColumns, rows = pc::kRows;
  terminal::VtermMirror shown(columns, rows);
  pc::Frame frame;
  std::string bytes;
  while (!in.empty()) {
    switch (in.Next() % 8) {
      case 0: {
        const std::uint8_t screen = in.Next();
        ShowScreen(frame, screen, in.Next());
        break;
      }
      case 1: {
        const std::size_t offset = (in.Next() << 8 | in.Next()) % frame.text.size();
        const std::size_t count = in.Next();
        for (std::size_t i = 0; i < count; ++i)
          frame.text[(offset + i) % frame.text.size()] = in.Next();
        break;
      }
      case 2: {
        pc::DacEntry& entry = frame.dac[in.Next()];
        entry.r = in.Next() & 0x3F;
        entry.g = in.Next() & 0x3F;
        entry.b = in.Next() & 0x3F;
        break;
      }
      case 3: {
        const std::uint8_t index = in.Next() % 16;
        frame.attributePalette[index] = in.Next() & 0x3F;
        break;
      }
      case 4:
        // The machine shows no cursor off the screen.
        frame.cursorColumn = in.Next() % pc::kColumns;
        frame.cursorRow = in.Next() % pc::kRows;
        frame.cursorVisible = (in.Next() & 1) != 0;
        break;
      case 5:
        frame.number += in.Next();
        break;
      case 6:
        frame.adapter = kAdapters[in.Next() % std::size(kAdapters)];
        break;
      case 7:
        columns = pc::kColumns + in.Next() % (kMostExtraColumns + 1);
        rows = pc::kRows + in.Next() % (kMostExtraRows + 1);
        shown.Resize(columns, rows);
        writer.Reset((columns - pc::kColumns) / 2, (rows - pc::kRows) / 2);
        break;
    }
    const terminal::TerminalScreen screen = terminal::RenderFrame(frame, mode);
    bytes.clear();
    writer.Update(screen, bytes);
    shown.Feed(bytes);
    ++frameCount.frames;
    RequireNone(
        shown.Differences(screen, mode, (columns - pc::kColumns) / 2, (rows - pc::kRows) / 2),
        "the terminal holds exactly the frame");
  }
  return 0;
}
