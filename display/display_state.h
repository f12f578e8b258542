#pragma once

#include <array>
#include <cstdint>
#include <optional>

// What the console and the video control keep from one call to the next,
// as a new process has it. The one instance is part of the process's state
// (shell/process_state.h).
struct DisplayState {
  std::uint8_t textAttr = 0x07;
  // The scan code of an extended key whose 0 ReadKeyCode has returned.
  std::optional<std::uint8_t> pendingScanCode;
  std::array<std::uint8_t, 768> fadeBuffer{};
  std::uint16_t paletteLevel = 0;
  // The shape HideCursor saved for ShowCursor to put back.
  std::uint16_t savedCursorShape = 0;
  // Asked for at start by whoever cannot bear motion; off, as the program
  // always was.
  bool stillScreens = false;
  // Asked for where the screen has no colours: the highlight and the
  // continue prompt in reverse video, as a monochrome monitor shows a
  // selection.
  bool reverseHighlight = false;
};

extern DisplayState& Display;
