/*
 * Feeds byte strings to a KeyDecoder and compares the complete, ordered list of Inputs that comes
 * out, so a missing, extra or misplaced key fails a test. The table kCases drives two
 * parameterized tests, one handing over a case's bytes in a single Feed and one handing them over
 * byte by byte; both must give the same list. The separate tests below them cover what a table row
 * can't express: repeated expiry, a charset changed midway, bytes fed after an expiry, and the
 * deadlines counted from Feed's clock. No test sleeps: time running out is simulated by calling
 * Expire.
 */
#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pc/keyboard.h"

namespace terminal {
namespace {

// The fields not named here keep their defaults, a zero palette index and colour. Input's equality
// compares all fields, so a decoder that left stray values in them would not match.
Input Key(std::uint8_t character, std::uint8_t scanCode) {
  return {Input::Kind::Key, character, scanCode};
}
// A character with the scan code of its key on a US keyboard.
Input Key(std::uint8_t character) {
  // The scan code comes from the same table the keyboard code uses, so expectations built this way
  // rest on pc::TypedKey. Cases that spell out both numbers, such as 'a' with 0x1E, pin the scan
  // code independently.
  const pc::Key key = pc::TypedKey(character);
  return Key(key.character, key.scanCode);
}
// Character 0 is what marks an extended key, so the scan code alone tells these apart. The cases
// write it in decimal or hex: Ext(59) and Ext(0x3B) are the same F1.
Input Ext(std::uint8_t scanCode) {
  return {Input::Kind::Key, 0, scanCode};
}

// These constants are built at run time, in order of definition within the file, and kCases copies
// them. They must stay above it, or the table would pick up zeroed Inputs. Enter and Ctrl-J share
// scan code 0x1C and differ in the character alone, 13 against 10.
const Input kEnter = Key(13, 0x1C);
const Input kEscape = Key(27, 0x01);
const Input kBackspace = Key(8, 0x0E);
// An event that is no key carries nothing but its kind: character and scan code stay 0, although
// the byte behind it was, for example, 0x03.
const Input kCtrlBreak{Input::Kind::CtrlBreak};
const Input kSynchronized{Input::Kind::SynchronizedOutput};
const Input kAttributes{Input::Kind::DeviceAttributes};
const Input kSuspend{Input::Kind::Suspend};

// Colours are expected as 8-bit components whatever the width of the answer: ffff/ffff/dddd
// becomes 255, 255, 221, since 0xDDDD / 257 = 221.
Input Background(pc::Rgb colour) {
  Input background{Input::Kind::DefaultBackground};
  background.colour = colour;
  return background;
}

// A component of one to four hex digits is scaled from its own full range to 0-255, rounded to
// nearest. A lone 8 gives 8 * 255 / 15 = 136, and 800 gives 2048 * 255 / 4095 = 127.5 and a
// little, hence 128 in the table; cutting the fraction off would give 127.
Input Entry(std::uint8_t index, pc::Rgb colour) {
  Input entry{Input::Kind::PaletteEntry};
  entry.paletteIndex = index;
  entry.colour = colour;
  return entry;
}

// Rows fill these fields by position, so a new field belongs at the end with a default, or the
// existing rows shift. `bytes` is a std::string because some cases contain a NUL; those rows must
// pass the length, as a plain literal would stop at it.
struct Case {
  const char* name;
  std::string bytes;
  std::vector<Input> keys;
  // Also the expected answer of Pending() once the bytes are in: true demands that the decoder
  // still holds something, false that it holds nothing.
  bool expire = false;  // the wait runs out after the bytes
  Charset charset = Charset::Utf8;
  Sender sender = Sender::Terminal;
  std::uint8_t suspend = 0;  // the terminal's suspend key
};

constexpr Charset kCp437 = Charset::Cp437;
constexpr Sender kBbs = Sender::BbsClient;

std::string Repeat(char c, int n) {
  return std::string(static_cast<std::size_t>(n), c);
}

// A literal is split where a hex escape meets a character that is itself a hex digit: "\x1B"
// followed directly by "a" would be read as one longer escape. In xterm's sequences the modifier
// is 1 plus a bit sum of Shift 1, Alt 2, Ctrl 4 and Meta 8. So ESC [ 1 ; 5 A is Ctrl with Up, 141,
// and the 9 in ESC [ 1 ; 9 C is Meta, which is expected to give the same 157 as Alt with Right.
// Shift with an arrow gives the plain arrow's code.
const std::vector<Case> kCases = {
    // Text and controls.
    {"Printable",
     "aZ~ 7",
     {Key('a', 0x1E), Key('Z', 0x2C), Key('~', 0x29), Key(' ', 0x39), Key('7', 0x08)}},
    {"Utf8TwoBytes", "\xC3\xA9", {Key(0x82, 0)}},
    {"Utf8ThreeBytes", "\xE2\x96\x91", {Key(0xB0)}},
    {"Utf8PictureOfControl", "\xE2\x98\xBA\xE2\x86\x91", {Key(0x01), Key(0x18)}},
    {"Utf8NoCodePage437Code",
     "a\xE2\x82\xAC"
     "b",
     {Key('a'), Key('b')}},
    {"Utf8BrokenThenAscii", "\xC3(", {Key('(')}},
    {"Utf8Overlong", "\xC0\xAF\xE0\x80\xAFx", {Key('x')}},
    {"Utf8Surrogate", "\xED\xA0\x80y", {Key('y')}},
    {"Utf8StrayContinuation", "\x80\xBFz", {Key('z')}},
    {"Utf8UnfinishedExpires", "\xE2\x96", {}, true},
    {"Enter", "\r", {kEnter}},
    {"CtrlJ", "\n", {Key(0x0A, 0x1C)}},
    {"Tab", "\t", {Key(9, 0x0F)}},
    {"BackspaceDelByte", "\x7F", {kBackspace}},
    {"BackspaceCtrlH", "\x08", {kBackspace}},
    {"CtrlCIsCtrlBreak", "\x03", {kCtrlBreak}},
    {"SignalKeysAreKeys", "\x1A\x1C\x11", {Key(0x1A), Key(0x1C), Key(0x11)}},
    {"NulDropped", std::string("\0q", 2), {Key('q')}},
    // The terminal's suspend key, as its modes name it; never in a paste.
    {"SuspendKey",
     "a\x1A"
     "b",
     {Key('a'), kSuspend, Key('b')},
     false,
     Charset::Utf8,
     Sender::Terminal,
     0x1A},
    {"SuspendKeyTheUserChose",
     "\x1A\x18",
     {Key(0x1A), kSuspend},
     false,
     Charset::Utf8,
     Sender::Terminal,
     0x18},
    {"SuspendKeyInAPasteIsNoKey",
     "\x1B[200~a\x1A\x1B[201~",
     {Key('a')},
     false,
     Charset::Utf8,
     Sender::Terminal,
     0x1A},

    // Escape.
    {"LoneEscape", "\x1B", {kEscape}, true},
    {"EscapeThenEnter", "\x1B\r", {kEscape, kEnter}},
    {"TwoEscapes", "\x1B\x1B", {kEscape, kEscape}, true},
    {"KeysTypedRightAfterSequence", "\x1B[Aab", {Ext(72), Key('a'), Key('b')}},

    // Alt held with a key: an Escape before it in one piece.
    {"AltLetters",
     "\x1B"
     "h\x1BH\x1Bq\x1Bp\x1B"
     "a\x1Bl\x1Bz\x1Bm",
     {Ext(0x23), Ext(0x23), Ext(0x10), Ext(0x19), Ext(0x1E), Ext(0x26), Ext(0x2C), Ext(0x32)}},
    {"AltTopRow",
     "\x1B\x31\x1B\x39\x1B\x30\x1B-\x1B=",
     {Ext(0x78), Ext(0x80), Ext(0x81), Ext(0x82), Ext(0x83)}},
    {"AltWithoutBiosCode", "\x1B!\x1B~\x1B x", {Key('x')}},
    {"EscapeAltLetter",
     "\x1B\x1B"
     "h",
     {kEscape, Ext(0x23)}},

    // Cursor keys, CSI and SS3.
    {"ArrowsCsi", "\x1B[A\x1B[B\x1B[D\x1B[C", {Ext(72), Ext(80), Ext(75), Ext(77)}},
    {"ArrowsSs3", "\x1BOA\x1BOB\x1BOD\x1BOC", {Ext(72), Ext(80), Ext(75), Ext(77)}},
    {"HomeEndCsiSs3", "\x1B[H\x1B[F\x1BOH\x1BOF", {Ext(71), Ext(79), Ext(71), Ext(79)}},
    {"HomeEndTilde", "\x1B[1~\x1B[4~\x1B[7~\x1B[8~", {Ext(71), Ext(79), Ext(71), Ext(79)}},
    {"EditingKeys", "\x1B[2~\x1B[3~\x1B[5~\x1B[6~", {Ext(82), Ext(83), Ext(73), Ext(81)}},

    // Function keys.
    {"F1ToF4Ss3", "\x1BOP\x1BOQ\x1BOR\x1BOS", {Ext(59), Ext(60), Ext(61), Ext(62)}},
    {"F1ToF4Tilde", "\x1B[11~\x1B[12~\x1B[13~\x1B[14~", {Ext(59), Ext(60), Ext(61), Ext(62)}},
    {"F5ToF12",
     "\x1B[15~\x1B[17~\x1B[18~\x1B[19~\x1B[20~\x1B[21~\x1B[23~\x1B[24~",
     {Ext(63), Ext(64), Ext(65), Ext(66), Ext(67), Ext(68), Ext(133), Ext(134)}},
    {"LinuxConsoleF1ToF5",
     "\x1B[[A\x1B[[B\x1B[[C\x1B[[D\x1B[[E",
     {Ext(59), Ext(60), Ext(61), Ext(62), Ext(63)}},

    // Modifiers as the PC reports them.
    {"XtermModifiedArrows",
     "\x1B[1;5A\x1B[1;2B\x1B[1;3D\x1B[1;9C",
     {Ext(141), Ext(80), Ext(155), Ext(157)}},
    {"XtermModifiedTilde", "\x1B[5;5~\x1B[3;2~\x1B[2;3~", {Ext(132), Ext(83), Ext(162)}},
    {"XtermModifiedFunctionKeys",
     "\x1B[1;2P\x1B[15;5~\x1B[24;3~\x1B[23;2~",
     {Ext(84), Ext(98), Ext(140), Ext(135)}},
    {"OldXtermSs3Modifier", "\x1BO5A\x1BO2P", {Ext(141), Ext(84)}},
    {"RxvtShiftArrows", "\x1B[a\x1B[d", {Ext(72), Ext(75)}},
    {"RxvtCtrlArrows", "\x1BOa\x1BOc", {Ext(141), Ext(116)}},
    {"RxvtModifiedTilde", "\x1B[2^\x1B[3$\x1B[5@", {Ext(146), Ext(83), Ext(132)}},
    {"ShiftTab", "\x1B[Z", {Ext(15)}},
    {"ApplicationKeypad", "\x1BOM\x1BOp\x1BOy\x1BOk", {kEnter, Key('0'), Key('9'), Key('+')}},

    // Bracketed paste: the text's keys and nothing else.
    {"Paste", "\x1B[200~ab\r\nc\x1B[201~d", {Key('a'), Key('b'), kEnter, Key('c'), Key('d')}},
    {"PasteLineFeedIsEnter",
     "\x1B[200~x\ny\n\n\x1B[201~",
     {Key('x'), kEnter, Key('y'), kEnter, kEnter}},
    {"PasteDropsControlsAndSequences",
     "\x1B[200~a\x01\x7F\x1B"
     "b\x1B[A\x1BOP\x1B[[A\xC3\xA9\x1B[201~",
     {Key('a'), Key('b'), Key(0x82)}},
    {"UnendedPasteExpires", "\x1B[200~PQ", {Key('P'), Key('Q')}, true},
    {"PasteEndsOnItsMarker", "\x1B[200~\x1B[201~\x03", {kCtrlBreak}},
    {"CtrlCEndsAPaste",
     "\x1B[200~ab\x03\x7F\x1B[D",
     {Key('a'), Key('b'), kCtrlBreak, kBackspace, Ext(75)}},

    // Answers of the terminal.
    {"SynchronizedOutputReset", "\x1B[?2026;2$y", {kSynchronized}},
    {"SynchronizedOutputSet", "\x1B[?2026;1$y", {kSynchronized}},
    {"SynchronizedOutputUnknown", "\x1B[?2026;0$y\x1B[?2026;4$y", {}},
    {"DeviceAttributes", "\x1B[?64;1;2;6;22c\x1B[?1;2c", {kAttributes, kAttributes}},
    {"PaletteEntryEndedByBell", "\x1B]4;1;rgb:cdcd/0000/0000\x07", {Entry(1, {205, 0, 0})}},
    {"PaletteEntryEndedBySt",
     "\x1B]4;15;rgb:ffff/ffff/ffff\x1B\\x",
     {Entry(15, {255, 255, 255}), Key('x')}},
    {"PaletteEntryShortComponents",
     "\x1B]4;2;rgb:0/8/ff\x07\x1B]4;3;rgb:fff/800/000\x07",
     {Entry(2, {0, 136, 255}), Entry(3, {255, 128, 0})}},
    {"PaletteEntryBroken",
     "\x1B]4;1;rgb:cd/00\x07\x1B]4;x;rgb:0/0/0\x07\x1B]4;1;rgb:00000/0/0\x07\x1B]4;256;rgb:0/0/"
     "0\x07"
     "\x1B]4;1;?\x07\x1B]10;rgb:0/0/0\x07\x1B]4;1;rgb:g/0/0\x07q",
     {Key('q')}},
    {"DefaultBackground",
     "\x1B]11;rgb:ffff/ffff/dddd\x1B\\\x1B]11;rgb:ff/ff\x07",
     {Background({255, 255, 221})}},
    {"OscTooLong", "\x1B]4;1;rgb:" + Repeat('0', 60) + "/0/0\x07y", {Key('y')}},
    {"OscBrokenByControl", "\x1B]4;1;rgb:\x03", {kCtrlBreak}},
    {"OscEscapeStartsSequence", "\x1B]4;1\x1B[A", {Ext(72)}},
    {"UnfinishedOscExpires", "\x1B]4;1;rgb:ff", {}, true},

    // Unknown and broken sequences vanish whole.
    {"UnknownTilde", "\x1B[99~\x1B[200;5~x", {Key('x')}},
    {"UnknownFinal", "\x1B[1;5X\x1B[1;5a\x1BOz\x1B[I\x1B[O", {}},
    {"MouseReport", "\x1B[<0;10;5M\x1B[<0;10;5m", {}},
    {"SubParameters", "\x1B[1:5A", {}},
    {"TooManyParameters", "\x1B[1;1;1;1;1A", {}},
    {"BadModifier", "\x1B[1;99A\x1B[2;0~", {}},
    {"HugeNumber", "\x1B[99999999999~", {}},
    {"TooLong", "\x1B[" + Repeat('1', 40) + "Ax", {Key('x')}},
    {"Ss3TooLong", "\x1BO" + Repeat('5', 40) + "Ax", {Key('x')}},
    {"ParameterAfterIntermediate", "\x1B[1 2Ab", {Key('b')}},
    {"LinuxConsoleUnknown", "\x1B[[Zq", {Key('q')}},
    {"UnfinishedCsiExpires", "\x1B[12", {}, true},
    {"UnfinishedCsiIntroducerExpires", "\x1B[", {}, true},
    {"UnfinishedSs3Expires", "\x1BO", {}, true},
    {"UnfinishedModifierExpires", "\x1B[1;", {}, true},
    {"ControlBreaksSequence", "\x1B[1\x03", {kCtrlBreak}},
    {"EscapeRestartsSequence", "\x1B[1;\x1B[B", {Ext(80)}},
    {"Utf8BreaksSequence", "\x1B[2\xC3\xA9", {Key(0x82)}},

    // Code page 437 bytes, as a BBS client or a code page 437 console sends them.
    {"Cp437Bytes",
     "\x82\xB0\xFF"
     "a",
     {Key(0x82), Key(0xB0), Key(0xFF), Key('a')},
     false,
     kCp437},
    {"Cp437ByteIsNoUtf8Start", "\xC3\xA9", {Key(0xC3), Key(0xA9)}, false, kCp437},
    {"Cp437BytesInAPaste", "\x1B[200~\x82\x1B[201~", {Key(0x82)}, false, kCp437},

    // BBS clients (ANSI-BBS, CTerm, SyncTERM, NetRunner).
    {"BbsEnterAsCr", "\r", {kEnter}, false, kCp437, kBbs},
    {"BbsEnterAsCrNul", std::string("\r\0", 2), {kEnter}, false, kCp437, kBbs},
    {"BbsEnterAsCrLf", "\r\n", {kEnter}, false, kCp437, kBbs},
    {"BbsTwoEntersAsCrLf", "\r\n\r\n", {kEnter, kEnter}, false, kCp437, kBbs},
    {"BbsLfAloneIsCtrlJ", "\n", {Key(0x0A, 0x1C)}, false, kCp437, kBbs},
    {"BbsCrThenTextThenLf", "\ra\n", {kEnter, Key('a'), Key(0x0A, 0x1C)}, false, kCp437, kBbs},
    {"TerminalCrLfIsEnterAndCtrlJ", "\r\n", {kEnter, Key(0x0A, 0x1C)}},
    {"BbsBackspaces", "\x08\x7F", {kBackspace, kBackspace}, false, kCp437, kBbs},
    {"BbsCursorKeys",
     "\x1B[A\x1B[B\x1B[C\x1B[D",
     {Ext(72), Ext(80), Ext(77), Ext(75)},
     false,
     kCp437,
     kBbs},
    {"BbsHomeEnd", "\x1B[H\x1B[K", {Ext(71), Ext(79)}, false, kCp437, kBbs},
    {"BbsPageUpDown", "\x1B[V\x1B[U", {Ext(73), Ext(81)}, false, kCp437, kBbs},
    {"BbsInsert", "\x1B[@", {Ext(82)}, false, kCp437, kBbs},
    {"BbsFunctionKeysSs3", "\x1BOP\x1BOS", {Ext(0x3B), Ext(0x3E)}, false, kCp437, kBbs},
    {"BbsFunctionKeysTilde",
     "\x1B[11~\x1B[15~\x1B[17~\x1B[24~",
     {Ext(0x3B), Ext(0x3F), Ext(0x40), Ext(0x86)},
     false,
     kCp437,
     kBbs},
};

class KeyDecoderTest : public testing::TestWithParam<Case> {};

// Everything arrives in one piece, so the decoder has to find the borders between keys itself.
// "\x1B[Aab" must end the sequence at A and leave a and b as keys of their own.
TEST_P(KeyDecoderTest, DecodesAllAtOnce) {
  const Case& c = GetParam();
  KeyDecoder decoder(c.charset, c.sender, c.suspend);
  std::vector<Input> out;
  // The moment is left at its default 0: Feed never has to judge a wait here, as the test itself
  // decides whether Expire is called.
  decoder.Feed({reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size()}, out);
  // Checked before Expire, which would hide the difference. For "\x1B[200~PQ" no sequence is
  // unfinished, but the open paste alone makes this true.
  EXPECT_EQ(decoder.Pending(), c.expire);
  if (c.expire) decoder.Expire(out);
  EXPECT_FALSE(decoder.Pending());
  EXPECT_EQ(out, c.keys);
}

// Each byte is a separate Feed, so state, collected parameters, a half-read character and the
// paste flag must all survive between calls. Expire is not called between the bytes, so an Escape
// still joins what follows it.
TEST_P(KeyDecoderTest, DecodesByteByByte) {
  const Case& c = GetParam();
  KeyDecoder decoder(c.charset, c.sender, c.suspend);
  std::vector<Input> out;
  for (const char byte : c.bytes) {
    // The span needs an object to point at; this copy lives until the Feed below it has returned.
    const auto b = static_cast<std::uint8_t>(byte);
    decoder.Feed({&b, 1}, out);
  }
  if (c.expire) decoder.Expire(out);
  EXPECT_EQ(out, c.keys);
}

INSTANTIATE_TEST_SUITE_P(Terminals, KeyDecoderTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& param) {
                           // GoogleTest builds the test's name from this, so a case name must be
                           // unique and consist of letters, digits and underscores; a space or
                           // hyphen is refused when the tests are registered.
                           return param.param.name;
                         });

TEST(KeyDecoderStateTest, ExpireAfterKeysLeavesThemAlone) {
  KeyDecoder decoder;
  std::vector<Input> out;
  const std::uint8_t bytes[] = {'a', 0x1B};
  decoder.Feed(bytes, out);
  // The Escape is held back, since it may begin a sequence; the letter before it is delivered at
  // once.
  ASSERT_EQ(out, std::vector<Input>{Key('a')});
  decoder.Expire(out);
  decoder.Expire(out);  // a second wait adds nothing
  EXPECT_EQ(out, (std::vector<Input>{Key('a'), kEscape}));
}

// The charset changes between the introducer and the final byte of a Down key. SetCharset must
// keep the collected state, or the B would come out as a letter.
TEST(KeyDecoderStateTest, ASequenceBegunBeforeTheCharsetChangesIsFinishedAfter) {
  KeyDecoder decoder(Charset::Cp437, Sender::BbsClient);
  std::vector<Input> out;
  const std::uint8_t begun[] = {0x1B, '['};
  decoder.Feed(begun, out);
  decoder.SetCharset(Charset::Utf8);
  // After the B, the three bytes are the UTF-8 form of U+2591, one key with code 0xB0. Under the
  // old charset they would be three keys, so this also shows that the new one is in force.
  const std::uint8_t rest[] = {'B', 0xE2, 0x96, 0x91};
  decoder.Feed(rest, out);
  EXPECT_EQ(out, (std::vector<Input>{Ext(80), Key(0xB0)}));
}

// 0xE2 announces a three-byte character, and Expire must forget it completely. If the decoder kept
// the lead byte, the later 0x96 0x91 would complete it and a key 0xB0 would precede the a.
TEST(KeyDecoderStateTest, CharacterCutOffByTheWaitIsNotFinishedLater) {
  KeyDecoder decoder;
  std::vector<Input> out;
  const std::uint8_t lead[] = {0xE2};
  decoder.Feed(lead, out);
  decoder.Expire(out);
  // What would have finished it is stray continuation bytes now.
  const std::uint8_t rest[] = {0x96, 0x91, 'a'};
  decoder.Feed(rest, out);
  EXPECT_EQ(out, std::vector<Input>{Key('a')});
}

TEST(KeyDecoderStateTest, APasteWhoseEndNeverCameIsOverOnceTheWaitRunsOut) {
  KeyDecoder decoder;
  std::vector<Input> out;
  const std::string paste = "\x1B[200~PQ";
  decoder.Feed({reinterpret_cast<const std::uint8_t*>(paste.data()), paste.size()}, out);
  // Pasting() has to hold by now, or the check after Expire would prove nothing.
  EXPECT_TRUE(decoder.Pasting());
  decoder.Expire(out);
  EXPECT_FALSE(decoder.Pasting());
  // Editing keys and Escape are keys again; a late end marker is nothing.
  const std::string after = "\x7F\x1B[D\x1B[201~\x1B";
  // Inside a paste, Backspace and the arrow would be dropped, so their arrival as keys shows that
  // the paste is really over. The closing Escape is held again, which is why a second Expire is
  // needed.
  decoder.Feed({reinterpret_cast<const std::uint8_t*>(after.data()), after.size()}, out);
  decoder.Expire(out);
  EXPECT_EQ(out, (std::vector<Input>{Key('P'), Key('Q'), kBackspace, Ext(75), kEscape}));
}

TEST(KeyDecoderStateTest, PasteEndsBeforeNextKeys) {
  // Keys typed after a paste are keys again: Ctrl-C breaks, arrows move.
  KeyDecoder decoder;
  std::vector<Input> out;
  const std::string first = "\x1B[200~z";
  const std::string second = "\x1B[201~\x1B[B\x03";
  decoder.Feed({reinterpret_cast<const std::uint8_t*>(first.data()), first.size()}, out);
  // The end marker opens this second piece, so the paste has to stay open across the two Feeds and
  // close before the arrow and Ctrl-C are read. Were it still open, the arrow would be missing
  // from the list.
  decoder.Feed({reinterpret_cast<const std::uint8_t*>(second.data()), second.size()}, out);
  EXPECT_EQ(out, (std::vector<Input>{Key('z'), Ext(80), kCtrlBreak}));
}

// How long what the decoder holds waits for its rest, from the last bytes:
// a terminal's Escape, a BBS client's over a network, and a paste's
// silence, the same from either.
TEST(KeyDecoderStateTest, WhatIsPendingExpiresAfterItsOwnWait) {
  // `what` takes no part in the check; it names the failing row in the messages, as all rows run
  // inside one test.
  struct Wait {
    const char* what;
    Sender sender;
    std::string bytes;
    KeyDecoder::Nanoseconds wait;
  };
  const Wait cases[] = {
      {"terminal Escape", Sender::Terminal, "\x1B", KeyDecoder::kTerminalEscapeWait},
      {"BBS client Escape", Sender::BbsClient, "\x1B", KeyDecoder::kBbsClientEscapeWait},
      {"terminal paste", Sender::Terminal, "\x1B[200~ab", KeyDecoder::kPasteSilence},
      {"BBS client paste", Sender::BbsClient, "\x1B[200~ab", KeyDecoder::kPasteSilence},
  };
  // Seven seconds, not zero, so that a deadline counted from the clock's start instead of from
  // Feed's moment would fail. A terminal's Escape must expire at 7,050,000,000, a BBS client's at
  // 7,100,000,000, and a paste from either at 7,500,000,000.
  constexpr KeyDecoder::Nanoseconds kAt = 7'000'000'000;
  for (const Wait& c : cases) {
    KeyDecoder decoder(Charset::Utf8, c.sender);
    std::vector<Input> out;
    EXPECT_EQ(decoder.ExpiresAt(), std::nullopt) << c.what;
    decoder.Feed({reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size()}, out, kAt);
    // In the paste rows the last bytes are plain letters, already delivered, so the deadline comes
    // from the open paste and takes the longer wait regardless of the sender.
    EXPECT_EQ(decoder.ExpiresAt(), kAt + c.wait) << c.what;
    decoder.Expire(out);
    // Expire must clear the deadline too, or a caller that sleeps until ExpiresAt() would find the
    // same past moment again and again.
    EXPECT_EQ(decoder.ExpiresAt(), std::nullopt) << c.what;
  }
}

}  // namespace
}  // namespace terminal
