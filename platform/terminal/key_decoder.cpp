#include "platform/terminal/key_decoder.h"

#include <array>
#include <charconv>
#include <optional>
#include <string_view>

#include "platform/pc/keyboard.h"
#include "platform/pc/scan_codes.h"
#include "platform/text/cp437.h"
#include "platform/text/utf8.h"

namespace terminal {
namespace {

namespace scan = pc::scan_code;

constexpr std::uint8_t kEscapeByte = 0x1B;
constexpr std::uint8_t kBell = 0x07;
constexpr std::size_t kLongestSequence = 32;
// "4;15;rgb:ffff/ffff/ffff" and a little more.
constexpr std::size_t kLongestOsc = 40;

using scan::Modifier;

// The keys named by the final letter of CSI and SS3 sequences: the cursor
// keys, Home, End and F1-F4.
std::optional<std::uint8_t> LetterKey(std::uint8_t final) {
  switch (final) {
    case 'A':
      return scan::kUp;
    case 'B':
      return scan::kDown;
    case 'C':
      return scan::kRight;
    case 'D':
      return scan::kLeft;
    case 'H':
      return scan::kHome;
    case 'F':
    case 'K':  // ANSI-BBS
      return scan::kEnd;
    case 'V':  // ANSI-BBS
      return scan::kPageUp;
    case 'U':  // ANSI-BBS
      return scan::kPageDown;
    case 'P':
      return scan::FunctionKey(1);
    case 'Q':
      return scan::FunctionKey(2);
    case 'R':
      return scan::FunctionKey(3);
    case 'S':
      return scan::FunctionKey(4);
    default:
      return std::nullopt;
  }
}

// The number of CSI n ~ (VT220, xterm, rxvt, the Linux console, tmux, screen).
std::optional<std::uint8_t> TildeKey(int n) {
  switch (n) {
    case 1:
    case 7:
      return scan::kHome;  // 7 and 8 are rxvt's
    case 2:
      return scan::kInsert;
    case 3:
      return scan::kDelete;
    case 4:
    case 8:
      return scan::kEnd;
    case 5:
      return scan::kPageUp;
    case 6:
      return scan::kPageDown;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return scan::FunctionKey(n - 10);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return scan::FunctionKey(n - 11);
    case 23:
    case 24:
      return scan::FunctionKey(n - 12);
    default:
      return std::nullopt;
  }
}

// xterm's modifier parameter: 1 + (1 Shift | 2 Alt | 4 Ctrl | 8 Meta). Meta
// counts as Alt, and Alt wins over Ctrl over Shift as on the PC.
std::optional<Modifier> ModifierOf(int parameter) {
  if (parameter < 1 || parameter > 16) return std::nullopt;
  const int bits = parameter - 1;
  if (bits & (2 | 8)) return Modifier::Alt;
  if (bits & 4) return Modifier::Ctrl;
  if (bits & 1) return Modifier::Shift;
  return Modifier::None;
}

// An extended key, `plain` its scan code alone, as held with `modifier`.
constexpr Input ExtendedInput(std::uint8_t plain, Modifier modifier) {
  return {Input::Kind::Key, 0, scan::WithModifier(plain, modifier)};
}

// A character as its key on a US keyboard types it.
constexpr Input KeyInput(std::uint8_t character) {
  const pc::Key key = pc::TypedKey(character);
  return {Input::Kind::Key, key.character, key.scanCode};
}

constexpr Input kEnter = KeyInput(13);
constexpr Input kEscape = KeyInput(27);
constexpr Input kBackspace = KeyInput(8);
constexpr Input kTab = KeyInput(9);

// The parameters of a CSI or SS3 sequence: an optional private marker, up to
// four numbers separated by ';' (empty ones default to 1), intermediates.
struct Parameters {
  char marker = 0;
  std::array<int, 4> values{};
  std::size_t count = 0;
  std::string_view intermediates;
};

std::optional<Parameters> ParseParameters(std::string_view bytes) {
  Parameters p;
  if (!bytes.empty() && bytes.front() >= '<' && bytes.front() <= '?') {
    p.marker = bytes.front();
    bytes.remove_prefix(1);
  }
  const std::size_t end = bytes.find_first_not_of("0123456789;");
  p.intermediates = end == std::string_view::npos ? std::string_view{} : bytes.substr(end);
  if (p.intermediates.find_first_not_of(" !\"#$%&'()*+,-./") != std::string_view::npos) {
    return std::nullopt;  // ':' sub-parameters and stray markers name no key
  }
  std::string_view numbers = bytes.substr(0, end);
  if (numbers.empty()) return p;
  for (;;) {
    const std::size_t semicolon = numbers.find(';');
    const std::string_view field = numbers.substr(0, semicolon);
    int value = 1;
    if (p.count == p.values.size() ||
        (!field.empty() &&
         std::from_chars(field.data(), field.data() + field.size(), value).ec != std::errc{})) {
      return std::nullopt;
    }
    p.values[p.count++] = value;
    if (semicolon == std::string_view::npos) break;
    numbers.remove_prefix(semicolon + 1);
  }
  return p;
}

// Those keys come bare, as "1;m" (xterm), or as "m" alone (old
// xterm SS3 forms); anything else is not a key.
std::optional<Modifier> LetterKeyModifier(const Parameters& p) {
  if (p.count == 0) return Modifier::None;
  if (p.count == 1) return ModifierOf(p.values[0]);
  if (p.count == 2 && p.values[0] == 1) return ModifierOf(p.values[1]);
  return std::nullopt;
}

// "rgb:R/G/B" with one to four hex digits a component, as an 8-bit colour.
std::optional<pc::Rgb> ParseRgb(std::string_view text) {
  if (!text.starts_with("rgb:")) return std::nullopt;
  text.remove_prefix(4);
  std::array<std::uint8_t, 3> components{};
  for (std::size_t i = 0; i < components.size(); ++i) {
    const std::size_t slash = text.find('/');
    if ((slash == std::string_view::npos) != (i == components.size() - 1)) return std::nullopt;
    const std::string_view digits = text.substr(0, slash);
    unsigned value = 0;
    if (digits.empty() || digits.size() > 4 ||
        std::from_chars(digits.data(), digits.data() + digits.size(), value, 16).ptr !=
            digits.data() + digits.size()) {
      return std::nullopt;
    }
    const unsigned most = (1u << (4 * digits.size())) - 1;
    components[i] = static_cast<std::uint8_t>((value * 255 + most / 2) / most);
    text.remove_prefix(slash == std::string_view::npos ? text.size() : slash + 1);
  }
  return pc::Rgb{components[0], components[1], components[2]};
}

bool IsControl(std::uint8_t byte) {
  return byte < 0x20 || byte >= 0x7F;
}
bool IsFinal(std::uint8_t byte) {
  return byte >= 0x40 && byte <= 0x7E;
}

}  // namespace

void KeyDecoder::Feed(std::span<const std::uint8_t> bytes, std::vector<Input>& out,
                      Nanoseconds at) {
  lastFed_ = at;
  for (const std::uint8_t byte : bytes) Take(byte, out);
}

std::optional<KeyDecoder::Nanoseconds> KeyDecoder::ExpiresAt() const {
  if (!Pending()) return std::nullopt;
  if (pasting_) return lastFed_ + kPasteSilence;
  return lastFed_ + (sender_ == Sender::BbsClient ? kBbsClientEscapeWait : kTerminalEscapeWait);
}

void KeyDecoder::Expire(std::vector<Input>& out) {
  if (state_ == State::Escape && !pasting_) out.push_back(kEscape);
  state_ = State::Ground;
  pasting_ = false;
  afterCarriageReturn_ = false;
  sequence_.clear();
  utf8_.Reset();
}

void KeyDecoder::Take(std::uint8_t byte, std::vector<Input>& out) {
  switch (state_) {
    case State::Ground:
      TakeGround(byte, out);
      return;
    case State::Utf8:
      TakeUtf8(byte, out);
      return;
    case State::Escape:
      if (byte == '[' || byte == 'O' || byte == ']') {
        state_ = byte == '[' ? State::Csi : byte == 'O' ? State::Ss3 : State::Osc;
        sequence_.clear();
        return;
      }
      if (byte >= 0x20 && byte < 0x7F && !pasting_) {
        // Alt held with a key: the terminal sends an Escape before the key's
        // own byte, in one piece. Alt combinations the BIOS has no code for
        // give nothing, as on the PC.
        state_ = State::Ground;
        if (const auto key = pc::AltKey(byte)) out.push_back({Input::Kind::Key, 0, key->scanCode});
        return;
      }
      // Escape typed just before a control: both keys count. In a paste an
      // Escape is not a key.
      if (!pasting_) out.push_back(kEscape);
      if (byte == kEscapeByte) return;
      state_ = State::Ground;
      TakeGround(byte, out);
      return;
    case State::Osc:
    case State::OscEscape:
      TakeOsc(byte, out);
      return;
    case State::Csi:
      TakeCsi(byte, out);
      return;
    case State::Ss3:
      TakeSs3(byte, out);
      return;
    case State::LinuxFKey:
      state_ = State::Ground;
      if (IsControl(byte)) {
        TakeGround(byte, out);
      } else if (byte >= 'A' && byte <= 'E' && !pasting_) {
        out.push_back(ExtendedInput(scan::FunctionKey(byte - 'A' + 1), Modifier::None));
      }
      return;
    case State::Discard:
      if (IsControl(byte)) {
        state_ = State::Ground;
        TakeGround(byte, out);
      } else if (IsFinal(byte)) {
        state_ = State::Ground;
      }
      return;
  }
}

void KeyDecoder::TakeGround(std::uint8_t byte, std::vector<Input>& out) {
  const bool afterCarriageReturn = afterCarriageReturn_;
  afterCarriageReturn_ = false;
  if (byte >= 0x20 && byte < 0x7F) {
    out.push_back(KeyInput(byte));
    return;
  }
  if (byte >= 0x80 && charset_ == Charset::Cp437) {
    out.push_back(KeyInput(byte));
    return;
  }
  if (byte >= 0x80) {
    // A byte that starts no character is dropped.
    if (utf8_.Take(byte) == text::Utf8Decoder::Step::Incomplete) state_ = State::Utf8;
    return;
  }
  switch (byte) {
    case kEscapeByte:
      state_ = State::Escape;
      return;
    case 0x0D:
      out.push_back(kEnter);
      afterCarriageReturn_ = pasting_ || sender_ == Sender::BbsClient;
      return;
    case 0x0A:
      // A pasted line break is Enter; typed, LF is Ctrl-J (Ctrl-Enter on a PC).
      if (afterCarriageReturn) return;
      out.push_back(pasting_ ? kEnter : KeyInput(0x0A));
      return;
    case 0x09:
      out.push_back(kTab);
      return;
    default:
      break;
  }
  if (byte == 0x03) {
    // Ctrl-Break always works, even in a paste that never ends; it ends one.
    pasting_ = false;
    out.push_back({Input::Kind::CtrlBreak});
    return;
  }
  if (pasting_ || byte == 0x00) return;  // pasted controls are no keys
  if (suspend_ != 0 && byte == suspend_) {
    out.push_back({Input::Kind::Suspend});
    return;
  }
  switch (byte) {
    case 0x08:
    case 0x7F:
      out.push_back(kBackspace);
      return;
    default:
      out.push_back(KeyInput(byte));  // Ctrl and a letter, as the PC gives it
      return;
  }
}

void KeyDecoder::TakeUtf8(std::uint8_t byte, std::vector<Input>& out) {
  const text::Utf8Decoder::Step step = utf8_.Take(byte);
  if (step == text::Utf8Decoder::Step::Incomplete) return;
  state_ = State::Ground;
  if (step == text::Utf8Decoder::Step::Complete) {
    if (const auto code = text::UnicodeToCp437(utf8_.CodePoint())) out.push_back(KeyInput(*code));
    return;
  }
  TakeGround(byte, out);  // a broken character is dropped; the byte starts afresh
}

void KeyDecoder::TakeCsi(std::uint8_t byte, std::vector<Input>& out) {
  if (IsControl(byte)) {
    state_ = State::Ground;  // the sequence is broken; the control still counts
    TakeGround(byte, out);
    return;
  }
  if (sequence_.empty() && byte == '[') {
    state_ = State::LinuxFKey;
    return;
  }
  const bool intermediate = byte >= 0x20 && byte <= 0x2F;
  const bool afterIntermediate =
      !sequence_.empty() && sequence_.back() >= 0x20 && sequence_.back() <= 0x2F;
  // rxvt ends Shift+key with '$' (an intermediate elsewhere); the replies to
  // our queries that use '$' all carry a private marker.
  const bool rxvtShift =
      byte == '$' && !sequence_.empty() && sequence_.front() >= '0' && sequence_.front() <= ';';
  if (IsFinal(byte) || rxvtShift) {
    state_ = State::Ground;
    FinishCsi(byte, out);
    sequence_.clear();
    return;
  }
  if ((afterIntermediate && !intermediate) || sequence_.size() == kLongestSequence) {
    state_ = State::Discard;
    sequence_.clear();
    return;
  }
  sequence_.push_back(static_cast<char>(byte));
}

void KeyDecoder::TakeSs3(std::uint8_t byte, std::vector<Input>& out) {
  if (IsControl(byte)) {
    state_ = State::Ground;
    TakeGround(byte, out);
    return;
  }
  if ((byte >= '0' && byte <= '9') || byte == ';') {
    if (sequence_.size() == kLongestSequence) {
      state_ = State::Discard;
      sequence_.clear();
      return;
    }
    sequence_.push_back(static_cast<char>(byte));
    return;
  }
  state_ = byte >= 0x20 && byte <= 0x3F ? State::Discard : State::Ground;
  if (state_ == State::Ground) FinishSs3(byte, out);
  sequence_.clear();
}

void KeyDecoder::FinishCsi(std::uint8_t final, std::vector<Input>& out) {
  // The primary device attributes: a class and any number of features.
  if (final == 'c' && sequence_.starts_with('?') &&
      sequence_.find_first_not_of("0123456789;", 1) == std::string::npos) {
    out.push_back({Input::Kind::DeviceAttributes});
    return;
  }
  const auto p = ParseParameters(sequence_);
  if (!p) return;
  if (p->marker == '?') {
    // DECRPM: the terminal knows synchronized output (set or reset now).
    if (final == 'y' && p->intermediates == "$" && p->count == 2 && p->values[0] == 2026 &&
        (p->values[1] == 1 || p->values[1] == 2)) {
      out.push_back({Input::Kind::SynchronizedOutput});
    }
    return;
  }
  if (p->marker != 0 || !p->intermediates.empty()) return;
  if (final == '~' && p->count == 1 && (p->values[0] == 200 || p->values[0] == 201)) {
    pasting_ = p->values[0] == 200;
    afterCarriageReturn_ = false;
    return;
  }
  if (pasting_) return;
  std::optional<std::uint8_t> key;
  std::optional<Modifier> modifier;
  switch (final) {
    case '~':
      if (p->count == 1 || p->count == 2) {
        key = TildeKey(p->values[0]);
        modifier = p->count == 2 ? ModifierOf(p->values[1]) : Modifier::None;
      }
      break;
    case '@':
      if (p->count == 0) {  // ANSI-BBS: Insert
        key = scan::kInsert;
        modifier = Modifier::None;
        break;
      }
      [[fallthrough]];  // rxvt: Ctrl+Shift
    case '^':           // rxvt: Ctrl
    case '$':           // rxvt: Shift
      if (p->count == 1) {
        key = TildeKey(p->values[0]);
        modifier = final == '$' ? Modifier::Shift : Modifier::Ctrl;
      }
      break;
    case 'a':
    case 'b':
    case 'c':
    case 'd':  // rxvt: Shift+arrow
      if (p->count == 0) {
        key = LetterKey(static_cast<std::uint8_t>(final - 'a' + 'A'));
        modifier = Modifier::Shift;
      }
      break;
    case 'Z':
      if (p->count == 0) {
        key = scan::kTab;
        modifier = Modifier::Shift;
      }
      break;
    default:
      key = LetterKey(final);
      modifier = LetterKeyModifier(*p);
      break;
  }
  if (key && modifier) out.push_back(ExtendedInput(*key, *modifier));
}

void KeyDecoder::TakeOsc(std::uint8_t byte, std::vector<Input>& out) {
  if (state_ == State::OscEscape) {
    if (byte == '\\') {
      state_ = State::Ground;
      FinishOsc(out);
      return;
    }
    state_ = State::Escape;  // the ESC began something else
    Take(byte, out);
    return;
  }
  if (byte == kBell) {
    state_ = State::Ground;
    FinishOsc(out);
  } else if (byte == kEscapeByte) {
    state_ = State::OscEscape;
  } else if (IsControl(byte)) {
    state_ = State::Ground;  // broken off; the control still counts
    TakeGround(byte, out);
  } else if (sequence_.size() <= kLongestOsc) {
    sequence_.push_back(static_cast<char>(byte));  // one past the longest marks it too long
  }
}

// The OSCs a terminal sends us: an entry of its palette, "4;n;rgb:...", and
// its default background, "11;rgb:...".
void KeyDecoder::FinishOsc(std::vector<Input>& out) {
  std::string_view text = sequence_;
  if (text.size() > kLongestOsc) {
    sequence_.clear();
    return;
  }
  if (text.starts_with("11;")) {
    if (const auto colour = ParseRgb(text.substr(3))) {
      Input background{Input::Kind::DefaultBackground};
      background.colour = *colour;
      out.push_back(background);
    }
  } else if (text.starts_with("4;")) {
    text.remove_prefix(2);
    const std::size_t semicolon = text.find(';');
    unsigned index = 0;
    const std::string_view number = text.substr(0, semicolon);
    const auto parsed = std::from_chars(number.data(), number.data() + number.size(), index);
    const auto colour =
        semicolon == std::string_view::npos ? std::nullopt : ParseRgb(text.substr(semicolon + 1));
    if (!number.empty() && parsed.ptr == number.data() + number.size() && index < 256 && colour) {
      Input entry{Input::Kind::PaletteEntry};
      entry.paletteIndex = static_cast<std::uint8_t>(index);
      entry.colour = *colour;
      out.push_back(entry);
    }
  }
  sequence_.clear();
}

void KeyDecoder::FinishSs3(std::uint8_t final, std::vector<Input>& out) {
  if (pasting_) return;
  const auto p = ParseParameters(sequence_);
  if (!p) return;
  const auto modifier = LetterKeyModifier(*p);
  if (!modifier) return;
  if (final == 'M') {
    out.push_back(kEnter);  // keypad Enter in application keypad mode
  } else if (final >= 'j' && final <= 'y') {
    // The application keypad: * + , - . / and the digits.
    out.push_back(KeyInput(static_cast<std::uint8_t>(final - 'j' + '*')));
  } else if (final >= 'a' && final <= 'd') {  // rxvt: Ctrl+arrow
    out.push_back(
        ExtendedInput(*LetterKey(static_cast<std::uint8_t>(final - 'a' + 'A')), Modifier::Ctrl));
  } else if (const auto key = LetterKey(final)) {
    out.push_back(ExtendedInput(*key, *modifier));
  }
}

}  // namespace terminal
