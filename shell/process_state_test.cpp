#include "shell/process_state.h"

#include <gtest/gtest.h>

#include <string>

#include "display/console.h"
#include "display/video.h"
#include "divisions/divisions.h"
#include "entry/caller_defaults.h"
#include "entry/entry_state.h"
#include "entry/field.h"
#include "menu/main_menu.h"
#include "platform/headless/run.h"
#include "shell/division_run.h"

namespace {

using headless::Timeline;

// Leaves every piece of the process-wide state as a run may leave it.
void Dirty() {
  Application.RealName = "left over";
  Application.Division = Courier;
  TextAttr = 0x4F;
  FadeBuffer.fill(63);
  PaletteLevel = 40;
  Selection = 5;
  MenuRow = 19;
  FieldColours = false;
  FieldUpperCase = true;
  FieldCharset.reset();
}

// What a run sees of the state it starts with.
std::string Seen() {
  std::string seen = std::string(Application.RealName.Text()) + "|" +
                     std::to_string(Application.Division) + "|" + std::to_string(TextAttr) + "|" +
                     std::to_string(FadeBuffer[0]) + "|" + std::to_string(PaletteLevel) + "|" +
                     std::to_string(Selection) + "|" + std::to_string(MenuRow) + "|" +
                     std::to_string(FieldColours) + "|" + std::to_string(FieldUpperCase) + "|" +
                     std::to_string(FieldCharset == DefaultFieldCharset());
  return seen;
}

TEST(ResetProcessState, EachRunStartsWithTheStateOfANewProcess) {
  std::string first, second;
  headless::Run(Timeline(), [&] { first = Seen(); });
  headless::Run(Timeline(), Dirty);
  headless::Run(Timeline(), [&] { second = Seen(); });
  EXPECT_EQ(second, first);
  EXPECT_EQ(first, "|1|7|0|0|1|15|1|0|1");
}

// A run broken off between the 0 of an extended key and its scan code
// leaves the scan code in the console; the next run must not read it.
TEST(ResetProcessState, AnExtendedKeyHalfReadDoesNotReachTheNextRun) {
  headless::Run(Timeline().Down(), [] { ReadKeyCode(); });
  std::uint8_t read = 0;
  headless::Run(Timeline().Key('a'), [&] { read = ReadKeyCode(); });
  EXPECT_EQ(read, 'a');
}

// The cursor shape HideCursor saved in one run is not put back in the next.
TEST(ResetProcessState, TheSavedCursorShapeDoesNotReachTheNextRun) {
  headless::Run(Timeline(), [] { HideCursor(); });
  std::uint16_t shape = 0;
  const auto run = headless::Run(Timeline(), [&] { ShowCursor(); });
  for (const auto& event : run.trace) {
    if (event.kind == pc::TraceEvent::Kind::CursorShape)
      shape = static_cast<std::uint16_t>(event.value);
  }
  EXPECT_EQ(shape, 0u);
}

// A board's caller offered in one run is not offered in the next.
TEST(ResetProcessState, TheCallersNameAndHandleDoNotReachTheNextRun) {
  headless::Run(Timeline(), [] { OfferCallerDefaults("Jane Q. Public", "Pixel Witch"); });
  Timeline keys;
  for (std::size_t i = 0; i < QuestionsOf(Lit).size(); ++i) keys.Enter();
  const auto run = headless::Run(keys, [] { RunDivision(Lit); });
  const std::string& report = run.files.at("-LIT.APP");
  EXPECT_NE(report.find("\r\nReal Name: \r\n"), std::string::npos);
  EXPECT_NE(report.find("\r\nHandle: \r\n"), std::string::npos);
}

}  // namespace
