#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/pc/frame.h"

namespace web {

// The characters of `frame`'s screen as UTF-8 text, for whoever cannot see
// the picture: one line a row (25, joined by line feeds), each row's code
// page 437 characters as the adapter draws them, with the blanks (space,
// 00h and the no-break space FFh) at a row's end dropped.
std::string ScreenText(const pc::Frame& frame);

// Where `frame`'s cursor is, as row * 80 + column; -1 while it is hidden.
int CursorCell(const pc::Frame& frame);

// Whether the text or the cursor changed from one frame to the next, so
// that the frames that change only colours (the fades, a shimmering
// highlight) cost the page's text mirror a comparison and nothing more.
class TextWatch {
 public:
  // Whether `frame`'s characters or cursor differ from those of the frame
  // given last; true for the first.
  bool Changed(const pc::Frame& frame);

 private:
  std::optional<std::array<std::uint8_t, pc::kColumns * pc::kRows>> characters_;
  int cursor_ = -1;
};

}  // namespace web
