#include "platform/pc/run.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/pc/dos.h"

namespace pc {
namespace {

// A face that lets time pass and brings nothing.
class StillFace final : public Face {
 public:
  void Sync(Machine&) override {}
  void AwaitInput(Machine&) override {}
};

constexpr std::uint8_t kRed = 0x4F;

void WriteX() {
  const std::uint8_t cell[] = {'X', kRed};
  WriteTextMemory(0, cell);
}

TEST(RunTest, EndsWithTheStatusTheProgramEndedByAndTheScreenItLeft) {
  Machine machine;
  StillFace face;
  const RunEnd end = pc::Run(machine, face, [] {
    WriteX();
    Terminate(3);
  });
  EXPECT_EQ(end.status, 3);
  EXPECT_FALSE(end.brokenIn);
  EXPECT_EQ(end.last.text[0], 'X');
  EXPECT_EQ(ScreenLeft(end), end.last);
}

TEST(RunTest, AProgramThatReturnsHasNoStatus) {
  Machine machine;
  StillFace face;
  EXPECT_EQ(pc::Run(machine, face, [] {}).status, std::nullopt);
}

TEST(RunTest, PutsBackTheMachineInstalledBeforeWhateverEndsTheRun) {
  Machine outer;
  InstallMachine(&outer);
  Machine machine;
  StillFace face;
  pc::Run(machine, face, [] { Terminate(0); });
  EXPECT_EQ(&InstalledMachine(), &outer);
  EXPECT_THROW(pc::Run(machine, face, [] { throw std::runtime_error("stop"); }),
               std::runtime_error);
  EXPECT_EQ(&InstalledMachine(), &outer);
  InstallMachine(nullptr);
}

// After a Ctrl-Break what the program drew is gone: "^C" at the top of a
// mode reset's screen, the cursor on the line below, in the frame's blink
// phase.
TEST(RunTest, ACtrlBreakLeavesTheCaretCOnAClearedScreen) {
  Machine machine(Adapter::Ega);
  StillFace face;
  const RunEnd end = pc::Run(machine, face, [] {
    WriteX();
    InstalledMachine().PressCtrlBreak();
    InstalledMachine().Spend(3'000'000'000);
    Terminate(255);
  });
  EXPECT_TRUE(end.brokenIn);
  const Frame left = ScreenLeft(end);
  Frame expected = Machine(Adapter::Ega).Snapshot();
  expected.text[0] = '^';
  expected.text[2] = 'C';
  expected.cursorRow = 1;
  expected.number = end.last.number;
  EXPECT_NE(expected.number, 0u);
  EXPECT_EQ(left, expected);
}

}  // namespace
}  // namespace pc
