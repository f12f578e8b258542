/*
 * Runs tables of browser key events through TranslateKeyboardEvent and compares each whole
 * KeyAction, kind and key, with the one expected. The tables are grouped by outcome: named keys,
 * characters, breaks, and keys left to the browser. One parameterised test serves them all, so a
 * new case is only a new row. A last test checks what TakenFromBrowser makes of the results.
 */
#include "platform/web/keyboard_event.h"

#include <gtest/gtest.h>

#include <string>

namespace web {
namespace {

// The name becomes part of the test's name, so it must be letters, digits or underscores and
// unique within its table. The event holds string views, so its texts must outlive the case, as
// literals do.
struct EventCase {
  std::string name;
  KeyboardEvent event;
  KeyAction expected;
};

// Takes the expected bytes as plain numbers rather than through TypedKey or ExtendedKey, so the
// tables check those mappings too. Character 0 marks a key known by its scan code alone.
KeyAction Key(std::uint8_t character, std::uint8_t scanCode) {
  return {KeyAction::Kind::Key, {character, scanCode}};
}
const KeyAction kBrowsers{};
const KeyAction kSwallowed{KeyAction::Kind::Swallowed, {}};
const KeyAction kBreak{KeyAction::Kind::CtrlBreak, {}};

// The code may stay empty because the translation looks at it only for "KeyC"; everything else is
// decided by the key.
KeyboardEvent Pressed(std::string_view key, std::string_view code = "") {
  return {.key = key, .code = code};
}
KeyboardEvent Shift(std::string_view key) {
  return {.key = key, .shift = true};
}
KeyboardEvent Ctrl(std::string_view key, std::string_view code = "") {
  return {.key = key, .code = code, .ctrl = true};
}
KeyboardEvent Alt(std::string_view key) {
  return {.key = key, .alt = true};
}

// Without this, the cases would be listed by number instead of by name.
std::string CaseName(const testing::TestParamInfo<EventCase>& tested) {
  return tested.param.name;
}

class TranslateKeyboardEventTest : public testing::TestWithParam<EventCase> {};

TEST_P(TranslateKeyboardEventTest, GivesThePcKey) {
  EXPECT_EQ(TranslateKeyboardEvent(GetParam().event), GetParam().expected);
}

// Modifiers act through the scan code: Left is 75 alone, 0x73 with Ctrl and 0x9B with Alt. With
// both held, Alt is tested first, hence 0x9B again. Shift leaves Up at 72 but moves F1 from 59 to
// 84. Tab keeps 0x0F under Shift, yet its character turns from 9 to 0.
INSTANTIATE_TEST_SUITE_P(
    NamedKeys, TranslateKeyboardEventTest,
    testing::Values(
        EventCase{"Enter", Pressed("Enter"), Key(13, 0x1C)},
        EventCase{"Escape", Pressed("Escape"), Key(27, 0x01)},
        EventCase{"Backspace", Pressed("Backspace"), Key(8, 0x0E)},
        EventCase{"Tab", Pressed("Tab"), Key(9, 0x0F)},
        EventCase{"ShiftTab", Shift("Tab"), Key(0, 0x0F)},
        EventCase{"CtrlTab", Ctrl("Tab"), Key(0, 0x94)},
        EventCase{"Up", Pressed("ArrowUp"), Key(0, 72)},
        EventCase{"Down", Pressed("ArrowDown"), Key(0, 80)},
        EventCase{"Left", Pressed("ArrowLeft"), Key(0, 75)},
        EventCase{"Right", Pressed("ArrowRight"), Key(0, 77)},
        EventCase{"Insert", Pressed("Insert"), Key(0, 82)},
        EventCase{"Delete", Pressed("Delete"), Key(0, 83)},
        EventCase{"Home", Pressed("Home"), Key(0, 71)},
        EventCase{"End", Pressed("End"), Key(0, 79)},
        EventCase{"PageUp", Pressed("PageUp"), Key(0, 73)},
        EventCase{"PageDown", Pressed("PageDown"), Key(0, 81)},
        EventCase{"F1", Pressed("F1"), Key(0, 59)}, EventCase{"F5", Pressed("F5"), Key(0, 63)},
        EventCase{"F10", Pressed("F10"), Key(0, 68)}, EventCase{"F11", Pressed("F11"), Key(0, 133)},
        EventCase{"F12", Pressed("F12"), Key(0, 134)},
        EventCase{"ShiftLeavesAnArrow", Shift("ArrowUp"), Key(0, 72)},
        EventCase{"CtrlLeft", Ctrl("ArrowLeft"), Key(0, 0x73)},
        EventCase{"AltDelete", Alt("Delete"), Key(0, 0xA3)},
        EventCase{"AltWinsOverCtrl", {.key = "ArrowLeft", .ctrl = true, .alt = true}, Key(0, 0x9B)},
        EventCase{"ShiftF1", Shift("F1"), Key(0, 84)},
        EventCase{"CtrlF12", Ctrl("F12"), Key(0, 138)},
        EventCase{"AltF4", Alt("F4"), Key(0, 0x6B)}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    Characters, TranslateKeyboardEventTest,
    testing::Values(
        EventCase{"Letter", Pressed("a", "KeyA"), Key('a', 0x1E)},
        EventCase{"ShiftedLetter", Shift("A"), Key('A', 0x1E)},
        EventCase{"Space", Pressed(" ", "Space"), Key(' ', 0x39)},
        EventCase{"Digit", Pressed("7", "Digit7"), Key('7', 0x08)},
        EventCase{"ComposedByADeadKey", Pressed("\u00e9", "KeyE"), Key(0x82, 0)},
        EventCase{"GermanSharpS", Pressed("\u00df", "Minus"), Key(0xE1, 0)},
        EventCase{"AltGrCharacterOnWindows",
                  {.key = "@", .code = "KeyQ", .ctrl = true, .alt = true, .altGraph = true},
                  Key('@', 0x03)},
        EventCase{"AltGrCIsACharacterNotABreak",
                  {.key = "\u00a9", .code = "KeyC", .ctrl = true, .alt = true, .altGraph = true},
                  kSwallowed},
        EventCase{"PoundSign", Shift("\u00a3"), Key(0x9C, 0)},
        EventCase{"WithoutACodePage437Code", Pressed("\u20ac", "KeyE"), kSwallowed},
        EventCase{"Emoji", Pressed("\U0001F600"), kSwallowed}),
    CaseName);

// Either the key or the code is enough for Ctrl-C: the Cyrillic letter breaks by its place, KeyC,
// and the "c" on KeyJ by its character. Shift does not prevent it.
INSTANTIATE_TEST_SUITE_P(
    BreakingIn, TranslateKeyboardEventTest,
    testing::Values(EventCase{"CtrlC", Ctrl("c", "KeyC"), kBreak},
                    EventCase{"CtrlShiftC", {.key = "C", .shift = true, .ctrl = true}, kBreak},
                    EventCase{"CtrlCOnACyrillicLayout", Ctrl("\u0441", "KeyC"), kBreak},
                    EventCase{"CtrlCWhereTheLayoutPutsC", Ctrl("c", "KeyJ"), kBreak},
                    EventCase{"CtrlBreak", Ctrl("Pause", "Pause"), kBreak},
                    EventCase{"CtrlBreakAsCancel", Ctrl("Cancel", "Pause"), kBreak}),
    CaseName);

// Names such as "Dead" or "Shift" are longer than one character and match no named key, so they
// fall through to the default action. F0 fails on its first digit and F13 on the limit of 12. "r"
// and "f" are single characters, but the held Ctrl or Alt leaves them to the browser.
INSTANTIATE_TEST_SUITE_P(
    TheBrowsers, TranslateKeyboardEventTest,
    testing::Values(EventCase{"DeadKey", Pressed("Dead", "BracketLeft"), kBrowsers},
                    EventCase{"InputMethod", Pressed("Process", "KeyA"), kBrowsers},
                    EventCase{"ShiftAlone", Shift("Shift"), kBrowsers},
                    EventCase{"Pause", Pressed("Pause", "Pause"), kBrowsers},
                    EventCase{"CtrlR", Ctrl("r", "KeyR"), kBrowsers},
                    EventCase{"AltLetter", Alt("f"), kBrowsers},
                    EventCase{"F13", Pressed("F13"), kBrowsers},
                    EventCase{"F0", Pressed("F0"), kBrowsers},
                    EventCase{"Unidentified", Pressed("Unidentified"), kBrowsers}),
    CaseName);

TEST(TranslateKeyboardEvent, KeepsFromTheBrowserOnlyThePcsKeys) {
  EXPECT_TRUE(TranslateKeyboardEvent(Pressed("Backspace")).TakenFromBrowser());
  EXPECT_TRUE(TranslateKeyboardEvent(Pressed(" ")).TakenFromBrowser());
  EXPECT_TRUE(TranslateKeyboardEvent(Pressed("F5")).TakenFromBrowser());
  // Swallowed counts as taken, although no key reaches the program.
  EXPECT_TRUE(TranslateKeyboardEvent(Pressed("\u20ac")).TakenFromBrowser());
  EXPECT_FALSE(TranslateKeyboardEvent(Ctrl("r", "KeyR")).TakenFromBrowser());
  EXPECT_FALSE(TranslateKeyboardEvent(Pressed("Dead")).TakenFromBrowser());
}

}  // namespace
}  // namespace web
