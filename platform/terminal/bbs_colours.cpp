#include "platform/terminal/bbs_colours.h"

namespace terminal {

void AppendBbsColours(const TerminalCell& cell, std::uint32_t& foreground,
                      std::uint32_t& background, std::string& out) {
  const bool blank = cell.foreground == kAnyColour;
  const bool bold = cell.foreground >= 8 && !blank;
  const bool blink = cell.background >= 8;
  const bool known = foreground < 16 && background < 16;
  const bool boldInForce = known && foreground >= 8;
  const bool blinkInForce = known && background >= 8;
  std::string parameters;
  auto add = [&parameters](std::uint32_t n) {
    if (!parameters.empty()) parameters += ';';
    parameters += std::to_string(n);
  };
  if (!known || (boldInForce && !bold && !blank) || (blinkInForce && !blink)) {
    // After the reset the client draws in its own default colours, which
    // may be dark on light: both colours are always set again, grey and
    // black included, so that the picture is the same on any client.
    add(0);
    if (bold) add(1);
    if (blink) add(5);
    add(30 + (blank ? 7 : cell.foreground & 7));
    add(40 + (cell.background & 7));
    foreground = blank ? 7 : cell.foreground;
  } else {
    if (bold && !boldInForce) add(1);
    if (blink && !blinkInForce) add(5);
    if (!blank && (cell.foreground & 7) != (foreground & 7)) add(30 + (cell.foreground & 7));
    if ((cell.background & 7) != (background & 7)) add(40 + (cell.background & 7));
    if (!blank) foreground = cell.foreground;
  }
  background = cell.background;
  if (!parameters.empty()) out += "\x1b[" + parameters + "m";
}

}  // namespace terminal
