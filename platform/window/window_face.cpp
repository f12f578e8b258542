#include "platform/window/window_face.h"

#include <algorithm>

#include "platform/pc/cell_look.h"
#include "platform/pc/rasteriser.h"

namespace window {

namespace {

using pc::timing::Nanoseconds;

constexpr Nanoseconds kMillisecond = 1'000'000;
constexpr int kCellWidth = static_cast<int>(pc::CellWidth::Nine);
constexpr Size kPicture{pc::kColumns * kCellWidth, pc::kRows* pc::kGlyphHeight};

struct Rows {
  int first, last;
};

// The text rows whose picture differs between the state drawn before (none
// at first) and `next`; none when the picture is the same.
std::optional<Rows> ChangedRows(const std::optional<pc::Frame>& before, const pc::Frame& next) {
  if (!before || before->adapter != next.adapter || before->font != next.font ||
      before->dac != next.dac || before->attributePalette != next.attributePalette) {
    return Rows{0, pc::kRows - 1};
  }
  Rows rows{pc::kRows, -1};
  const auto mark = [&rows](int row) {
    if (row < 0 || row >= pc::kRows) return;
    rows.first = std::min(rows.first, row);
    rows.last = std::max(rows.last, row);
  };
  const bool blinkFlipped = pc::timing::BlinkOn(before->number) != pc::timing::BlinkOn(next.number);
  constexpr std::size_t kRowBytes = pc::kColumns * 2;
  for (int row = 0; row < pc::kRows; ++row) {
    const auto from = static_cast<std::ptrdiff_t>(row * kRowBytes);
    const auto text = next.text.begin() + from;
    // Blinking cells change with the phase.
    if (!std::equal(text, text + kRowBytes, before->text.begin() + from) ||
        (blinkFlipped && pc::RowBlinks(next, row))) {
      mark(row);
    }
  }
  // The cursor, where it was and where it is, when it moved, changed or blinked.
  if (before->cursorVisible != next.cursorVisible || before->cursorColumn != next.cursorColumn ||
      before->cursorRow != next.cursorRow || before->cursorStart != next.cursorStart ||
      before->cursorEnd != next.cursorEnd || blinkFlipped) {
    if (before->cursorVisible) mark(before->cursorRow);
    if (next.cursorVisible) mark(next.cursorRow);
  }
  if (rows.last < 0) return std::nullopt;
  return rows;
}

}  // namespace

WindowFace::WindowFace(const Options& options)
    : Pump(kMostLag),
      monitor_(kPicture, options.scaling),
      picture_{kPicture.width, kPicture.height,
               std::vector<pc::Rgb>(static_cast<std::size_t>(kPicture.width * kPicture.height))} {}

void WindowFace::Present(const pc::Frame& frame) {
  // Only the rows that changed are drawn again.
  if (const std::optional<Rows> rows = ChangedRows(shownState_, frame)) {
    pc::RasteriseRows(frame, rows->first, rows->last, picture_);
    monitor_.Show(picture_, rows->first * pc::kGlyphHeight,
                  (rows->last + 1) * pc::kGlyphHeight - 1);
  }
  shownState_ = frame;
}

void WindowFace::Wait(std::optional<Nanoseconds> longest) {
  SDL_Event event;
  bool came = false;
  if (!longest) {
    came = SDL_WaitEvent(&event) != 0;
  } else if (*longest > 0) {
    // SDL waits in whole milliseconds; a shorter wait is one.
    const auto milliseconds = static_cast<int>(std::max<Nanoseconds>(*longest / kMillisecond, 1));
    came = SDL_WaitEventTimeout(&event, milliseconds) != 0;
  }
  if (came) Handle(event);
  while (SDL_PollEvent(&event) != 0) Handle(event);
}

void WindowFace::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      // Closing the window breaks the program off.
      BreakIn();
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          event.window.event == SDL_WINDOWEVENT_EXPOSED) {
        monitor_.Refresh();
      }
      break;
    case SDL_KEYDOWN: {
      const KeyPress press = TranslateKeyDown(event.key.keysym);
      if (press.kind == KeyPress::Kind::Key) Type(press.key);
      if (press.kind == KeyPress::Kind::CtrlBreak) BreakIn();
      // Alt+Enter held down turns fullscreen over once, not with every repeat.
      if (press.kind == KeyPress::Kind::ToggleFullscreen && event.key.repeat == 0) {
        monitor_.ToggleFullscreen();
      }
      break;
    }
    case SDL_TEXTINPUT:
      for (const pc::Key key : TranslateText(event.text.text)) Type(key);
      break;
    default:
      break;
  }
}

}  // namespace window
