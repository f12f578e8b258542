#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/pc/frame.h"
#include "platform/pc/timing.h"
#include "platform/terminal/charset.h"
#include "platform/text/utf8.h"

namespace terminal {

// One thing the terminal said: a key as the PC keyboard BIOS delivers it,
// Ctrl-Break, or an answer to one of the face's queries: that the terminal
// can synchronise its output, one entry of its palette, its default
// background, or its device attributes (the answer every terminal gives, which fences the others).
struct Input {
  enum class Kind : std::uint8_t {
    Key,
    CtrlBreak,
    SynchronizedOutput,
    PaletteEntry,
    DefaultBackground,
    DeviceAttributes,
    Suspend,  // the terminal's suspend key: the program is to stop
  };
  Kind kind = Kind::Key;
  std::uint8_t character = 0;  // 0 for an extended key
  std::uint8_t scanCode = 0;
  std::uint8_t paletteIndex = 0;  // a palette entry: its number
  pc::Rgb colour{};               // a palette entry's or the default background's colour
  friend bool operator==(const Input&, const Input&) = default;
};

// Who sends the keys: a terminal, or a BBS client (ANSI-BBS, CTerm), whose
// Enter may come as CR alone, CR NUL or CR LF, each one Enter.
enum class Sender : std::uint8_t { Terminal, BbsClient };

// Turns the bytes a terminal sends (text, C0 controls, CSI and SS3
// sequences of xterm, VTE, rxvt, the Linux console, tmux, screen and the
// BBS clients, Alt held as an Escape before the key, bracketed paste, and
// the answers to the face's queries) into PC keys. Pure: bytes in, inputs
// out, and the moment the bytes came in, from which the decoder tells when
// what it holds has waited long enough: a lone Escape from the start of a
// sequence, a paste whose end never came.
class KeyDecoder {
 public:
  using Nanoseconds = pc::timing::Nanoseconds;

  // How long after an Escape the rest of a sequence may come. Terminals
  // send a key's sequence in one piece; a person does not type the next key
  // so soon. Over a network the pieces of a BBS client's sequence may come
  // further apart.
  static constexpr Nanoseconds kTerminalEscapeWait = 50 * pc::timing::kMillisecond;
  static constexpr Nanoseconds kBbsClientEscapeWait = 100 * pc::timing::kMillisecond;
  // How long a paste may fall silent before it is taken as over though its
  // end never came: longer than a slow link pauses within one, short enough
  // that the keys seem never to have stopped working.
  static constexpr Nanoseconds kPasteSilence = 500 * pc::timing::kMillisecond;

  // `suspend`: the control byte that is the terminal's suspend key, which a
  // terminal in raw mode sends as a key (0: none).
  explicit KeyDecoder(Charset charset = Charset::Utf8, Sender sender = Sender::Terminal,
                      std::uint8_t suspend = 0)
      : charset_(charset), sender_(sender), suspend_(suspend) {}

  // The charset of the bytes from now on. What the decoder holds is kept:
  // a caller's charset may be known only from its first bytes, with the
  // start of a key among them.
  void SetCharset(Charset charset) { charset_ = charset; }
  // `bytes` came in at the moment `at` (of any steady clock).
  void Feed(std::span<const std::uint8_t> bytes, std::vector<Input>& out, Nanoseconds at = 0);

  // The bytes so far may be the start of something longer, or a paste is
  // under way.
  bool Pending() const { return state_ != State::Ground || pasting_; }
  // A paste is under way: its end may be a while in coming.
  bool Pasting() const { return pasting_; }
  // When what is pending has waited long enough for the rest to come, on
  // the clock of Feed; none while nothing is pending.
  std::optional<Nanoseconds> ExpiresAt() const;

  // Nothing followed within the wait: a lone Escape is the Escape key, any
  // other unfinished sequence or character is dropped, and a paste whose
  // end never came is over, so that keys are keys again.
  void Expire(std::vector<Input>& out);

 private:
  enum class State : std::uint8_t {
    Ground,
    Escape,     // ESC seen
    Csi,        // ESC [ and what follows
    Ss3,        // ESC O and what follows
    LinuxFKey,  // ESC [ [ : the Linux console's F1-F5
    Discard,    // a sequence too long to be a key: skip to its final byte
    Utf8,       // a multibyte character in progress
    Osc,        // ESC ] and what follows, up to BEL or ST
    OscEscape,  // an ESC inside it: ST if a backslash follows
  };

  void Take(std::uint8_t byte, std::vector<Input>& out);
  void TakeGround(std::uint8_t byte, std::vector<Input>& out);
  void TakeUtf8(std::uint8_t byte, std::vector<Input>& out);
  void TakeCsi(std::uint8_t byte, std::vector<Input>& out);
  void TakeSs3(std::uint8_t byte, std::vector<Input>& out);
  void FinishCsi(std::uint8_t final, std::vector<Input>& out);
  void FinishSs3(std::uint8_t final, std::vector<Input>& out);
  void TakeOsc(std::uint8_t byte, std::vector<Input>& out);
  void FinishOsc(std::vector<Input>& out);

  Charset charset_;
  Sender sender_;
  std::uint8_t suspend_;
  Nanoseconds lastFed_ = 0;
  State state_ = State::Ground;
  std::string sequence_;  // parameter and intermediate bytes of a CSI or SS3, an OSC's text
  text::Utf8Decoder utf8_;
  bool pasting_ = false;
  // A LF right after it ends the same Enter: pasted, or from a BBS client.
  bool afterCarriageReturn_ = false;
};

}  // namespace terminal
