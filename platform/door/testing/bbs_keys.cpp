/*
 * Turns a timeline of keys into the bytes a BBS client would send for them. BbsBytes walks the
 * keys in order and writes Ctrl-Break, Enter, Backspace and characters itself; a key without a
 * character goes to ExtendedKey, which maps its scan code to an escape sequence or throws. Running
 * counters choose among alternative forms.
 */
#include "platform/door/testing/bbs_keys.h"

#include <stdexcept>

#include "platform/pc/scan_codes.h"

namespace door::testing {

namespace {

namespace scan = pc::scan_code;

std::string ExtendedKey(std::uint8_t scanCode, int turn) {
  switch (scanCode) {
    case scan::kUp:
      return "\x1b[A";
    case scan::kDown:
      return "\x1b[B";
    case scan::kRight:
      return "\x1b[C";
    case scan::kLeft:
      return "\x1b[D";
    case scan::kHome:
      return "\x1b[H";
    case scan::kEnd:
      return "\x1b[K";
    case scan::kPageUp:
      return "\x1b[V";
    case scan::kPageDown:
      return "\x1b[U";
    case scan::kInsert:
      return "\x1b[@";
    case scan::kDelete:
      return "\x1b[3~";
    default:
      break;
  }
  if (scanCode >= scan::FunctionKey(1) && scanCode <= scan::FunctionKey(4)) {
    const int n = scanCode - scan::FunctionKey(1);
    // F3 gives n = 2: ESC O R on an even turn, ESC [13~ on an odd one.
    return turn % 2 == 0 ? std::string("\x1bO") + static_cast<char>('P' + n)
                         : "\x1b[" + std::to_string(11 + n) + "~";
  }
  throw std::invalid_argument("no BBS client sends scan code " + std::to_string(scanCode));
}

}  // namespace

std::string BbsBytes(const headless::Timeline& keys) {
  std::string bytes;
  // functionKeys advances on every key without a character, so an Up before F1 puts F1 on turn 1.
  int enters = 0, backspaces = 0, functionKeys = 0;
  for (const headless::TimedKey& key : keys.keys()) {
    if (key.kind == headless::TimedKey::Kind::CtrlBreak) {
      bytes += '\x03';
    } else if (key.character == 13) {
      const char* const forms[] = {"\r", "\r\n", "\r\0"};
      // The length is given because "\r\0" taken as a C string would lose its NUL.
      bytes.append(forms[enters % 3], enters % 3 == 0 ? 1 : 2);
      ++enters;
    } else if (key.character == 8) {
      bytes += backspaces++ % 2 == 0 ? '\x08' : '\x7f';
    } else if (key.character != 0) {
      bytes += static_cast<char>(key.character);
    } else {
      bytes += ExtendedKey(key.scanCode, functionKeys++);
    }
  }
  return bytes;
}

}  // namespace door::testing
