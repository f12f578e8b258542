#include "platform/realtime/pump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <vector>

#include "platform/pc/machine.h"

namespace realtime {
namespace {

using pc::timing::FrameAt;
using pc::timing::FrameStart;
using pc::timing::Nanoseconds;

constexpr Nanoseconds kMs = pc::timing::kMillisecond;
constexpr Nanoseconds kMostLag = 30 * kMs;
// Where the real clock stands when the machine starts.
constexpr Nanoseconds kStart = 5'000'000 * kMs;

// Thrown from a wait without end when nothing more is to come.
struct WaitedForever {};

// Something that comes to the face at a real moment.
struct Scripted {
  enum class Kind : std::uint8_t { Key, CtrlBreak, ScreenLost, Shown };
  Nanoseconds at;  // since the start
  Kind kind = Kind::Key;
  pc::Key key{};
};

struct Presented {
  pc::Frame frame;
  Nanoseconds real;  // since the start
};

// A face on a real clock of its own, which a wait moves on: up to the next
// arrival or by the whole wait.
class ScriptedFace final : public Pump {
 public:
  ScriptedFace() : Pump(kMostLag, [this] { return clock_; }) {}

  Nanoseconds Elapsed() const { return clock_ - kStart; }
  void Stall(Nanoseconds t) { clock_ += t; }

  std::deque<Scripted> arrivals;
  std::vector<Presented> presented;
  std::vector<std::optional<Nanoseconds>> waits;
  std::vector<std::size_t> roomsOffered;
  bool showing = true;

 private:
  bool Showing() const override { return showing; }
  void Present(const pc::Frame& frame) override { presented.push_back({frame, Elapsed()}); }
  void Wait(std::optional<Nanoseconds> longest, std::size_t keyRoom, Arrivals& came) override {
    waits.push_back(longest);
    roomsOffered.push_back(keyRoom);
    if (!arrivals.empty() && (!longest || Elapsed() + *longest >= arrivals.front().at)) {
      clock_ = std::max(clock_, kStart + arrivals.front().at);
    } else if (!longest) {
      throw WaitedForever{};
    } else {
      clock_ += *longest;
    }
    while (!arrivals.empty() && arrivals.front().at <= Elapsed()) {
      const Scripted arrival = arrivals.front();
      arrivals.pop_front();
      switch (arrival.kind) {
        case Scripted::Kind::Key:
          came.push_back({Arrival::Kind::Key, arrival.key});
          break;
        case Scripted::Kind::CtrlBreak:
          came.push_back({Arrival::Kind::CtrlBreak});
          break;
        case Scripted::Kind::ScreenLost:
          came.push_back({Arrival::Kind::ScreenLost});
          break;
        case Scripted::Kind::Shown:
          showing = true;
          break;
      }
    }
  }

  Nanoseconds clock_ = kStart;
};

class PumpTest : public testing::Test {
 protected:
  // The first moment the face is handed control ties the clocks.
  // The cursor is hidden, so only what a test puts on the screen blinks.
  PumpTest() {
    machine_.AttachFace(&face_);
    HideCursor();
    machine_.Spend(0);
  }

  void Poke(std::size_t offset, std::uint8_t character, std::uint8_t attribute) {
    const std::uint8_t cell[] = {character, attribute};
    machine_.PokeText(offset, cell);
  }
  void HideCursor() {
    pc::VideoRegisters regs{.ax = 0x0100, .cx = 0x2000};
    machine_.VideoBios(regs);
  }
  void Arrive(Nanoseconds at, Scripted::Kind kind, pc::Key key = {}) {
    face_.arrivals.push_back({at, kind, key});
  }
  void KeysAt(Nanoseconds at, int count) {
    for (int i = 0; i < count; ++i) {
      Arrive(at, Scripted::Kind::Key, {static_cast<std::uint8_t>('A' + i % 26), 0x1E});
    }
  }
  std::vector<std::uint16_t> ReadEveryKey() {
    std::vector<std::uint16_t> keys;
    while (machine_.KeyBufferRoom() < pc::Machine::kKeyBufferSize)
      keys.push_back(machine_.ReadKey());
    return keys;
  }

  ScriptedFace face_;
  pc::Machine machine_;
};

TEST_F(PumpTest, APauseTakesItsTimeInRealTime) {
  machine_.Delay(1000);
  EXPECT_GE(face_.Elapsed(), 1000 * kMs - FrameStart(1));
  EXPECT_LE(face_.Elapsed(), 1000 * kMs + FrameStart(1));
}

// The machine runs ahead through a pause, but a frame is numbered for the
// moment it is shown, which sets its blink phase.
TEST_F(PumpTest, FramesAreNumberedByRealTimeAndPresentedAtEachBlinkPhase) {
  Poke(0, 'B', 0x87);
  machine_.Delay(1000);
  ASSERT_GE(face_.presented.size(), 4u);
  for (std::size_t i = 0; i < face_.presented.size(); ++i) {
    const Presented& p = face_.presented[i];
    EXPECT_EQ(p.frame.number, FrameAt(p.real)) << i;
    // The first two are the frame before the cell and the one that shows it.
    if (i > 1) {
      EXPECT_NE(pc::timing::BlinkOn(p.frame.number),
                pc::timing::BlinkOn(face_.presented[i - 1].frame.number))
          << i;
    }
  }
}

TEST_F(PumpTest, AFrameIsPresentedOnlyWhenSomethingChanged) {
  machine_.Delay(500);
  ASSERT_EQ(face_.presented.size(), 1u);
  Poke(2, 'X', 0x1F);
  machine_.Delay(20);
  ASSERT_EQ(face_.presented.size(), 2u);
  EXPECT_EQ(face_.presented[1].frame.text[2], 'X');
  machine_.Delay(500);
  EXPECT_EQ(face_.presented.size(), 2u);
}

// Through a long pause with nothing to show the face waits once, for all of
// it; with something that blinks, a frame at a time, so that it blinks on.
TEST_F(PumpTest, APauseWithNothingToShowIsOneWait) {
  machine_.Delay(500);
  const auto longWaits = [this] {
    return std::count_if(face_.waits.begin(), face_.waits.end(),
                         [](const auto& wait) { return wait && *wait > FrameStart(1); });
  };
  EXPECT_EQ(longWaits(), 1);
  EXPECT_GE(face_.Elapsed(), 500 * kMs - FrameStart(1));
  Poke(0, 'B', 0x87);
  face_.waits.clear();
  machine_.Delay(500);
  EXPECT_EQ(longWaits(), 0);
  EXPECT_GE(face_.waits.size(), 30u);
}

// A key typed in such a wait ends it: the program goes on at once.
TEST_F(PumpTest, AKeyEndsTheWaitOfAPauseWithNothingToShow) {
  machine_.Delay(20);
  KeysAt(100 * kMs, 1);
  machine_.Delay(1000);
  EXPECT_EQ(machine_.KeyBufferRoom(), pc::Machine::kKeyBufferSize - 1);
  EXPECT_LE(face_.Elapsed(), 100 * kMs + FrameStart(1));
}

// Still screens: what blinks stands shown, and blink alone presents nothing.
TEST_F(PumpTest, WithBlinkHeldOnNothingBlinks) {
  face_.HoldBlinkOn(true);
  Poke(0, 'B', 0x87);
  machine_.Delay(1000);
  ASSERT_EQ(face_.presented.size(), 2u);  // the blank frame, then the cell
  for (const Presented& p : face_.presented) EXPECT_TRUE(pc::timing::BlinkOn(p.frame.number));
  Arrive(2000 * kMs, Scripted::Kind::Key, {'a', 0x1E});
  machine_.ReadKey();
  EXPECT_EQ(face_.presented.size(), 2u);
  EXPECT_EQ(face_.waits.back(), std::nullopt);  // no wake-up for a blink phase
}

TEST_F(PumpTest, ALostScreenIsPresentedAgainUnchanged) {
  machine_.Delay(100);
  ASSERT_EQ(face_.presented.size(), 1u);
  Arrive(200 * kMs, Scripted::Kind::ScreenLost);
  machine_.Delay(200);
  EXPECT_EQ(face_.presented.size(), 2u);
}

TEST_F(PumpTest, WaitingForAKeySleepsUntilItComesWhenNothingBlinks) {
  Arrive(5000 * kMs, Scripted::Kind::Key, {'a', 0x1E});
  EXPECT_EQ(machine_.ReadKey(), 0x1E61);
  EXPECT_EQ(face_.waits.back(), std::nullopt);
  EXPECT_EQ(face_.presented.size(), 1u);
  // The idle machine's clock followed real time.
  EXPECT_GE(machine_.Now(), 5000 * kMs);
}

TEST_F(PumpTest, WaitingForAKeyWakesAtEachPhaseOfWhatBlinks) {
  struct Case {
    const char* what;
    bool cursor;
    std::uint8_t attribute;
  };
  for (const Case c : {Case{"the cursor", true, 0x07}, Case{"a blinking cell", false, 0x87}}) {
    ScriptedFace face;
    pc::Machine machine;
    machine.AttachFace(&face);
    machine.Spend(0);
    if (!c.cursor) {
      pc::VideoRegisters regs{.ax = 0x0100, .cx = 0x2000};
      machine.VideoBios(regs);
    }
    const std::uint8_t cell[] = {'B', c.attribute};
    machine.PokeText(0, cell);
    face.arrivals.push_back({1000 * kMs, Scripted::Kind::Key, {'a', 0x1E}});
    machine.ReadKey();
    for (const auto& wait : face.waits) {
      ASSERT_TRUE(wait.has_value()) << c.what;
      EXPECT_LE(*wait, FrameStart(pc::timing::kFramesPerBlinkPhase)) << c.what;
    }
    EXPECT_GE(face.presented.size(), 1000 * kMs / FrameStart(16)) << c.what;
  }
}

// A key comes in the middle of a frame.
constexpr Nanoseconds kKeyAt = 1000 * kMs + 5 * kMs;

void WaitForRetrace(pc::Machine& machine) {
  constexpr std::uint16_t kStatus = 0x3DA;
  constexpr std::uint8_t kRetrace = 0x08;
  while (machine.InPort(kStatus, kRetrace) == 0) {
  }
  while (machine.InPort(kStatus, kRetrace) != 0) {
  }
}

// The presents after the first `from`, with the moments they came at.
std::vector<Presented> After(const ScriptedFace& face, std::size_t from) {
  return {face.presented.begin() + static_cast<std::ptrdiff_t>(from), face.presented.end()};
}

TEST_F(PumpTest, TheAnswerToAKeyIsShownAsSoonAsTheProgramWaitsAgain) {
  struct Case {
    const char* wait;
    void (*then)(pc::Machine&);
  };
  const Case cases[] = {
      {"the next key", [](pc::Machine& m) { m.ReadKey(); }},
      {"a pause", [](pc::Machine& m) { m.Delay(2); }},
      {"a keyboard check", [](pc::Machine& m) { m.KeyAvailable(); }},
      {"the retrace", WaitForRetrace},
  };
  for (const Case& c : cases) {
    ScriptedFace face;
    pc::Machine machine;
    machine.AttachFace(&face);
    pc::VideoRegisters hide{.ax = 0x0100, .cx = 0x2000};
    machine.VideoBios(hide);
    machine.Spend(0);
    face.arrivals.push_back({kKeyAt, Scripted::Kind::Key, {'a', 0x1E}});
    face.arrivals.push_back({kKeyAt + 500 * kMs, Scripted::Kind::Key, {'b', 0x30}});
    ASSERT_EQ(machine.ReadKey(), 0x1E61) << c.wait;
    const std::size_t before = face.presented.size();
    const std::uint8_t cell[] = {'a', 0x07};
    machine.PokeText(0, cell);
    c.then(machine);
    const std::vector<Presented> after = After(face, before);
    ASSERT_EQ(after.size(), 1u) << c.wait;
    EXPECT_EQ(after[0].frame.text[0], 'a') << c.wait;
    EXPECT_EQ(after[0].real, kKeyAt) << c.wait;
    EXPECT_EQ(after[0].frame.number, FrameAt(kKeyAt)) << c.wait;
    // Nothing changed since: the next frame is not presented again.
    machine.Delay(100);
    EXPECT_EQ(face.presented.size(), before + 1) << c.wait;
  }
}

TEST_F(PumpTest, WhatIsDrawnWithoutAKeyWaitsForTheNextFrame) {
  Arrive(kKeyAt, Scripted::Kind::Key, {'a', 0x1E});
  machine_.ReadKey();
  machine_.Delay(100);
  const std::size_t before = face_.presented.size();
  const Nanoseconds drawn = face_.Elapsed();
  Poke(0, 'x', 0x07);
  machine_.Delay(2);
  machine_.Delay(100);
  const std::vector<Presented> after = After(face_, before);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0].real, FrameStart(FrameAt(drawn) + 1));
}

// The program answers a key with a fade, each step after the retrace: the
// first step is not part of the answer, and every step has its own frame,
// whether the key comes in the middle of a frame or just before the
// retrace, which then ends before the machine would next hand over.
TEST(PumpKeyAnswer, AFadeAfterAKeyKeepsItsFrames) {
  for (const Nanoseconds keyAt : {kKeyAt, FrameStart(70) + 13 * kMs}) {
    ScriptedFace face;
    pc::Machine machine;
    machine.AttachFace(&face);
    pc::VideoRegisters hide{.ax = 0x0100, .cx = 0x2000};
    machine.VideoBios(hide);
    machine.Spend(0);
    face.arrivals.push_back({keyAt, Scripted::Kind::Key, {'\r', 0x1C}});
    machine.ReadKey();
    const std::size_t before = face.presented.size();
    constexpr std::uint8_t kSteps = 8;
    for (std::uint8_t level = 1; level <= kSteps; ++level) {
      WaitForRetrace(machine);
      machine.OutPort(0x3C8, 0);
      for (int component = 0; component < 3; ++component) machine.OutPort(0x3C9, level);
      machine.Delay(2);
    }
    machine.Delay(100);
    const std::vector<Presented> after = After(face, before);
    ASSERT_EQ(after.size(), kSteps) << keyAt;
    for (std::size_t i = 0; i < after.size(); ++i) {
      const std::uint64_t frame = FrameAt(keyAt) + 1 + i;
      EXPECT_EQ(after[i].frame.dac[0].r, i + 1) << keyAt << " " << i;
      EXPECT_EQ(after[i].frame.number, frame) << keyAt << " " << i;
      EXPECT_EQ(after[i].real, FrameStart(frame)) << keyAt << " " << i;
    }
  }
}

TEST_F(PumpTest, KeysTypedAheadOfAFullBufferWaitAndComeInOrder) {
  KeysAt(10 * kMs, 20);
  machine_.Delay(20);
  EXPECT_EQ(machine_.KeyBufferRoom(), 0u);
  EXPECT_EQ(face_.roomsOffered.front(), pc::Machine::kKeyBufferSize);
  // While keys are held the face is offered no room: a terminal leaves
  // the rest unread.
  machine_.Delay(20);
  ASSERT_GT(face_.roomsOffered.size(), 1u);
  EXPECT_EQ(face_.roomsOffered.back(), 0u);
  std::vector<std::uint16_t> keys = ReadEveryKey();
  machine_.Delay(20);
  for (const std::uint16_t key : ReadEveryKey()) keys.push_back(key);
  ASSERT_EQ(keys.size(), 20u);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(keys[i] & 0xFF, 'A' + i % 26) << i;
  }
}

TEST_F(PumpTest, KeysPastTheTypeAheadAreLost) {
  KeysAt(10 * kMs, 100);
  machine_.Delay(20);
  std::size_t read = 0;
  for (int round = 0; round < 10; ++round) {
    read += ReadEveryKey().size();
    machine_.Delay(20);
  }
  EXPECT_EQ(read, pc::Machine::kKeyBufferSize + Pump::kTypeAhead);
}

TEST_F(PumpTest, CtrlBreakTakesTheKeysTypedAheadWithIt) {
  KeysAt(10 * kMs, 20);
  Arrive(10 * kMs, Scripted::Kind::CtrlBreak);
  machine_.Delay(20);
  EXPECT_TRUE(machine_.BrokenIn());
  EXPECT_TRUE(machine_.TakeCtrlBreak());
  EXPECT_EQ(ReadEveryKey().size(), pc::Machine::kKeyBufferSize);
  machine_.Delay(20);
  EXPECT_EQ(machine_.KeyBufferRoom(), pc::Machine::kKeyBufferSize);
}

// What came in one wait is delivered in the order it came.
TEST_F(PumpTest, AKeyAfterACtrlBreakInTheSameWaitIsKept) {
  KeysAt(10 * kMs, 20);
  Arrive(10 * kMs, Scripted::Kind::CtrlBreak);
  Arrive(10 * kMs, Scripted::Kind::Key, {'z', 0x2C});
  machine_.Delay(20);
  EXPECT_TRUE(machine_.TakeCtrlBreak());
  EXPECT_EQ(ReadEveryKey().size(), pc::Machine::kKeyBufferSize);
  machine_.Delay(20);
  EXPECT_EQ(ReadEveryKey(), std::vector<std::uint16_t>{0x2C7A});
}

TEST_F(PumpTest, TheProgramIsHeldWhileTheFaceCannotShowIt) {
  face_.showing = false;
  Arrive(3000 * kMs, Scripted::Kind::Shown);
  Poke(0, 'X', 0x07);
  machine_.Delay(10);
  EXPECT_GE(face_.Elapsed(), 3000 * kMs);
  ASSERT_EQ(face_.presented.size(), 2u);
  EXPECT_EQ(face_.presented.back().frame.text[0], 'X');
  EXPECT_GE(face_.presented.back().real, 3000 * kMs);
}

TEST_F(PumpTest, CtrlBreakEndsTheHold) {
  face_.showing = false;
  Arrive(3000 * kMs, Scripted::Kind::CtrlBreak);
  EXPECT_EQ(machine_.ReadKey(), 0);
  EXPECT_TRUE(machine_.TakeCtrlBreak());
  EXPECT_EQ(face_.presented.size(), 1u);
}

// After a stall of the host the machine is not made to race to catch up:
// the pause after it still takes its whole time.
TEST_F(PumpTest, AStallIsForgiven) {
  machine_.Delay(100);
  face_.Stall(2000 * kMs);
  machine_.Delay(1);
  const Nanoseconds before = face_.Elapsed();
  machine_.Delay(500);
  EXPECT_GE(face_.Elapsed() - before, 500 * kMs - FrameStart(1));
}

}  // namespace
}  // namespace realtime
