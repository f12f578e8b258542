// What the machine does at once that a program would see done a bus cycle
// at a time: waiting loops on input status 1, read one cycle at a time and
// with the machine skipping the reads that cannot differ, and a string of
// DAC data written in one block. The program must see the same values at
// the same moments, and the face get its turns at the same moments, either
// way.
#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/pc/face.h"
#include "platform/pc/machine.h"
#include "platform/pc/trace.h"

namespace pc {
namespace {

constexpr std::uint16_t kStatus = 0x3DA;
constexpr std::uint8_t kRetrace = 0x08;
constexpr std::uint8_t kDisabled = 0x01;

// Takes the face's turns down, and may move the clock on at each as a face
// catching up with real time does.
class TurnRecorder : public Face {
 public:
  explicit TurnRecorder(timing::Nanoseconds lag) : lag_(lag) {}
  void Sync(Machine& machine) override {
    turns.push_back(machine.Now());
    if (lag_ != 0) machine.AdvanceTo(machine.Now() + lag_);
  }
  void AwaitInput(Machine&) override {}
  std::vector<timing::Nanoseconds> turns;

 private:
  timing::Nanoseconds lag_;
};

// What a waiting program can see: each value it reads that differs from the
// one before, with its moment, and the moment it is done.
struct Seen {
  std::vector<std::pair<timing::Nanoseconds, std::uint8_t>> changes;
  timing::Nanoseconds done = 0;
  std::vector<timing::Nanoseconds> turns;
  std::size_t reads = 0;
};

// A program's side of the machine: reads that note what they see.
class Reader {
 public:
  explicit Reader(Machine& machine) : machine_(machine) {}
  std::uint8_t operator()(std::uint8_t mask) {
    const std::uint8_t value = machine_.InPort(kStatus, mask);
    ++seen.reads;
    if (seen.changes.empty() || seen.changes.back().second != value || mask != lastMask_) {
      seen.changes.emplace_back(machine_.Now(), value);
    }
    lastMask_ = mask;
    return value;
  }
  Seen seen;

 private:
  Machine& machine_;
  std::uint8_t lastMask_ = 0;
};

using Program = std::function<void(Reader&, Machine&)>;

Seen Watch(const Program& program, bool skip, timing::Nanoseconds start, timing::Nanoseconds lag) {
  Machine machine;
  TurnRecorder face(lag);
  machine.AttachFace(&face);
  machine.SkipStatusPolls(skip);
  machine.AdvanceTo(start);
  Reader read(machine);
  program(read, machine);
  read.seen.done = machine.Now();
  read.seen.turns = face.turns;
  return read.seen;
}

void WaitRetrace(Reader& read) {
  while (read(kRetrace) == 0) {
  }
  while (read(kRetrace) != 0) {
  }
}

struct Case {
  std::string name;
  Program program;
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"three retrace waits",
       [](Reader& read, Machine&) {
         for (int i = 0; i < 3; ++i) WaitRetrace(read);
       }},
      {"fade steps: retrace wait, 769 port writes, a pause",
       [](Reader& read, Machine& machine) {
         for (int step = 0; step < 4; ++step) {
           WaitRetrace(read);
           machine.OutPort(0x3C8, 0);
           for (int i = 0; i < 768; ++i) machine.OutPort(0x3C9, static_cast<std::uint8_t>(step));
           machine.Delay(2);
         }
       }},
      {"counting 500 lines by the display-disabled bit",
       [](Reader& read, Machine&) {
         for (int line = 0; line < 500; ++line) {
           while (read(kDisabled) != 0) {
           }
           while (read(kDisabled) == 0) {
           }
         }
       }},
      {"both bits until the retrace",
       [](Reader& read, Machine&) {
         while (read(kRetrace | kDisabled) != (kRetrace | kDisabled)) {
         }
       }},
      {"whole byte until the retrace, then until it ends",
       [](Reader& read, Machine&) {
         while ((read(0xFF) & kRetrace) == 0) {
         }
         while ((read(0xFF) & kRetrace) != 0) {
         }
       }},
      {"masks changing from read to read",
       [](Reader& read, Machine&) {
         for (int i = 0; i < 2; ++i) {
           while (read(kRetrace) == 0 && read(kDisabled | kRetrace) != kRetrace) {
           }
           while (read(kRetrace) != 0) {
           }
         }
       }},
      {"reads between other requests",
       [](Reader& read, Machine& machine) {
         int rises = 0;
         while (rises < 2) {
           if (read(kRetrace) != 0 && read(kRetrace) != 0) ++rises;
           machine.PeekText(0);
         }
       }},
  };
  return cases;
}

TEST(StatusPoll, SkippingShowsTheProgramAndTheFaceWhatReadingOnShows) {
  // Starting at odd moments, with and without a face moving the clock on.
  const std::vector<timing::Nanoseconds> starts = {0, 777, 13'456'789, 1'000'000'000};
  const std::vector<timing::Nanoseconds> lags = {0, 337, 20'000};
  for (const Case& c : Cases()) {
    for (const timing::Nanoseconds start : starts) {
      for (const timing::Nanoseconds lag : lags) {
        const Seen stepped = Watch(c.program, false, start, lag);
        const Seen skipped = Watch(c.program, true, start, lag);
        const std::string where =
            c.name + ", from " + std::to_string(start) + " ns, lag " + std::to_string(lag);
        EXPECT_EQ(skipped.changes, stepped.changes) << where;
        EXPECT_EQ(skipped.turns, stepped.turns) << where;
        EXPECT_EQ(skipped.done, stepped.done) << where;
      }
    }
  }
}

TEST(StatusPoll, ARetraceWaitTakesAFewReadsAMillisecondInsteadOfOneAMicrosecond) {
  const Seen stepped = Watch(Cases()[0].program, false, 0, 0);
  const Seen skipped = Watch(Cases()[0].program, true, 0, 0);
  // Three frames: some 43,000 reads one after another; skipping, a few at
  // each edge of the retrace bit and at each of the face's 43 turns.
  EXPECT_GT(stepped.reads, 40'000u);
  EXPECT_LT(skipped.reads, 3 * skipped.turns.size() + 20);
}

TEST(StatusPoll, BitsThatNeverChangeAreReadAgainAtTheFacesTurn) {
  Machine machine;
  TurnRecorder face(0);
  machine.AttachFace(&face);
  machine.AdvanceTo(500'000);
  machine.Spend(0);
  machine.InPort(kStatus, 0x80);
  machine.InPort(kStatus, 0x80);
  EXPECT_EQ(machine.Now(), 502'000u);
  // The face had its turn at 500 us; the next is due 1 ms later.
  machine.InPort(kStatus, 0x80);
  EXPECT_EQ(machine.Now(), 1'500'000u);
  EXPECT_EQ(face.turns, (std::vector<timing::Nanoseconds>{500'000, 1'500'000}));
}

TEST(PortString, DacDataInOneBlockIsWhatByteByByteWritesWithTheSameTurns) {
  struct Written {
    Frame screen;
    Trace trace;
    timing::Nanoseconds done;
    std::vector<timing::Nanoseconds> turns;
  };
  std::vector<std::uint8_t> data(3000);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7);
  // The face's turns split the block at any byte of an entry; `lead` bytes
  // written one at a time first make the block itself start inside one.
  for (const std::size_t lead : {0u, 1u, 2u}) {
    for (const timing::Nanoseconds start : {0ull, 999'999ull, 12'345'678ull}) {
      const auto write = [&](bool block) {
        Machine machine;
        TurnRecorder face(337);
        machine.AttachFace(&face);
        machine.EnableTrace(true);
        machine.AdvanceTo(start);
        machine.OutPort(0x3C8, 200);
        for (std::size_t i = 0; i < lead; ++i) machine.OutPort(0x3C9, data[i]);
        const auto rest = std::span(data).subspan(lead);
        if (block) {
          machine.OutPortBytes(0x3C9, rest);
        } else {
          for (const std::uint8_t value : rest) machine.OutPort(0x3C9, value);
        }
        return Written{machine.Snapshot(), machine.trace(), machine.Now(), face.turns};
      };
      const Written bytes = write(false);
      const Written block = write(true);
      EXPECT_TRUE(block.screen == bytes.screen) << lead << " " << start;
      EXPECT_TRUE(block.trace == bytes.trace) << lead << " " << start;
      EXPECT_EQ(block.done, bytes.done) << lead << " " << start;
      EXPECT_EQ(block.turns, bytes.turns) << lead << " " << start;
      // A turn at the first bus cycle, then one each millisecond of the 3 ms.
      EXPECT_EQ(bytes.turns.size(), 4u) << lead << " " << start;
    }
  }
}

}  // namespace
}  // namespace pc
