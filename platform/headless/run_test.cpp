/*
 * Checks headless runs from end to end: each test passes a small program to Run and compares the
 * outcome, screen, trace, files or elapsed machine time with what its keys and options should
 * give. The programs use the pc calls, which reach the machine that Run has installed, so that
 * machine can be asked for only while the program runs. Expected times are sums of key moments,
 * pauses and idle limits, with a few milliseconds allowed where the program's own calls take
 * machine time.
 */
#include "platform/headless/run.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/scratch_directory.h"
#include "platform/pc/dos.h"
#include "platform/pc/machine.h"

namespace headless {
namespace {

constexpr pc::timing::Nanoseconds kMs = pc::timing::kMillisecond;

// Gives a view of the characters without a copy, so the text must outlive the call that uses it. A
// literal's closing zero is not included.
std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Reads keys until Escape and returns their codes.
std::vector<std::uint16_t> ReadUntilEscape() {
  // The low byte holds the character and the high byte the scan code, so only the low byte is
  // compared with 27. The Escape itself is returned as the last key.
  std::vector<std::uint16_t> keys;
  while (keys.empty() || (keys.back() & 0xFF) != 27) keys.push_back(pc::BiosReadKey());
  return keys;
}

// Offset 160 is the start of the second row of 80 two-byte cells. The BIOS call has function 2 in
// AH, set cursor, with the row in DH and the column in DL, both from 0: 0x0105 is row 1, column 5.
// RowText counts rows from 1, so the text written is in its row 2, and 26 is the first row past
// the end.
TEST(Run, AProgramThatReturnsHasTheScreenItLeft) {
  const Result result = headless::Run({}, [] {
    pc::WriteTextMemory(160, Bytes("H\x1Fi\x1F"));
    pc::VideoRegisters regs{.ax = 0x0200, .dx = 0x0105};
    pc::CallVideoBios(regs);
  });
  EXPECT_EQ(result.outcome, Outcome::Returned);
  EXPECT_EQ(RowText(result.screen, 2), "Hi" + std::string(78, ' '));
  EXPECT_EQ(RowText(result.screen, 1), std::string(80, ' '));
  EXPECT_EQ(result.screen.cursorRow, 1);
  EXPECT_EQ(result.screen.cursorColumn, 5);
  EXPECT_THROW(RowText(result.screen, 26), std::out_of_range);
}

// The pause is the only thing here that takes machine time, so the elapsed time is exactly 20 ms.
TEST(Run, TerminateEndsTheRunWithItsStatus) {
  const Result result = headless::Run({}, [] {
    pc::Delay(20);
    pc::Terminate(255);
  });
  EXPECT_EQ(result.outcome, Outcome::Exited);
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.elapsed, 20 * kMs);
}

// After(200) counts from the key at 300 ms, which puts Up at 500 ms. Escape has no moment and no
// gap of its own, so it falls at 500 ms too and the third read returns without a further wait.
TEST(Run, KeysArriveAtTheirMoments) {
  std::vector<pc::timing::Nanoseconds> moments;
  const Result result = headless::Run(Timeline().At(300).Key('a').After(200).Up().Escape(), [&] {
    for (int i = 0; i < 3; ++i) {
      pc::BiosReadKey();
      moments.push_back(pc::InstalledMachine().Now());
    }
  });
  EXPECT_EQ(result.outcome, Outcome::Returned);
  ASSERT_EQ(moments.size(), 3u);
  EXPECT_GE(moments[0], 300 * kMs);
  EXPECT_LT(moments[0], 301 * kMs);
  EXPECT_GE(moments[1], 500 * kMs);
  EXPECT_LT(moments[1], 501 * kMs);
  EXPECT_LT(moments[2], 501 * kMs);
}

// All 21 keys are due at 0 but the buffer takes 15. The other six enter as reads make room, and
// none may be lost or change places.
TEST(Run, KeysThatDoNotFitWaitForRoomInOrder) {
  Timeline keys;
  for (int i = 0; i < 20; ++i) keys.Key(static_cast<std::uint8_t>('a' + i));
  keys.Escape();
  std::size_t waitingAtFirstCheck = 0;
  std::vector<std::uint16_t> read;
  headless::Run(keys, [&] {
    pc::Delay(1);
    EXPECT_TRUE(pc::BiosKeyAvailable());
    waitingAtFirstCheck = pc::Machine::kKeyBufferSize - pc::InstalledMachine().KeyBufferRoom();
    read = ReadUntilEscape();
  });
  EXPECT_EQ(waitingAtFirstCheck, 15u);
  ASSERT_EQ(read.size(), 21u);
  for (std::size_t i = 0; i < 20; ++i) EXPECT_EQ(read[i] & 0xFF, 'a' + i) << i;
}

// A traced value has the scan code above the character: 0x25 and 0x6B for k, 0x01 and 0x1B for
// Escape.
TEST(Run, KeyReadsAreTraced) {
  const Result result = headless::Run(Timeline().Key('k').Escape(), [] { ReadUntilEscape(); });
  std::vector<std::uint32_t> keys;
  for (const pc::TraceEvent& event : result.trace) {
    if (event.kind == pc::TraceEvent::Kind::KeyRead) keys.push_back(event.value);
  }
  EXPECT_EQ(keys, (std::vector<std::uint32_t>{0x256B, 0x011B}));
}

// The idle limit counts from the last key and not from the start of the run: 40 ms plus 1,000 ms
// gives the lower bound of 1,040 ms.
TEST(Run, OutOfKeysEndsAProgramThatBlocks) {
  Options options;
  options.idleLimitMs = 1'000;
  const Result result = headless::Run(
      Timeline().At(40).Enter(),
      [] {
        for (;;) pc::BiosReadKey();
      },
      options);
  EXPECT_EQ(result.outcome, Outcome::OutOfKeys);
  EXPECT_GE(result.elapsed, 1'040 * kMs);
  EXPECT_LT(result.elapsed, 1'042 * kMs);
}

// None of these loops ever waits for a key, so each kind of call has to move the clock and let the
// face end the run by itself. The key at 100 ms plus the limit of 500 ms gives 600 ms; the margin
// above it covers the step in which the limit is passed.
TEST(Run, OutOfKeysEndsAProgramThatOnlyPolls) {
  struct Case {
    const char* name;
    std::function<void()> program;
  };
  const std::vector<Case> cases = {
      {"key checks",
       [] {
         for (;;) pc::BiosKeyAvailable();
       }},
      {"retrace waits",
       [] {
         for (;;) pc::ReadPort(0x3DA);
       }},
      {"pauses",
       [] {
         for (;;) pc::Delay(2);
       }},
  };
  for (const Case& c : cases) {
    Options options;
    options.idleLimitMs = 500;
    const Result result = headless::Run(Timeline().At(100).Key(' '), c.program, options);
    EXPECT_EQ(result.outcome, Outcome::OutOfKeys) << c.name;
    EXPECT_GE(result.elapsed, 600 * kMs) << c.name;
    EXPECT_LT(result.elapsed, 603 * kMs) << c.name;
  }
}

TEST(Run, EndAtKeyCheckEndsAtTheFirstCheckThatFindsNoKeyOnceAllAreGiven) {
  struct Case {
    const char* name;
    bool readsKeys;
    bool pauses;  // between checks; else the last key arrives at a check
    bool endAtKeyCheck;
    // The end lies in a half-open range: fromMs is allowed, toMs is not.
    std::uint64_t fromMs, toMs;  // where the run ends
  };
  // The last key comes at 200 ms. A program that reads both keys ends at its next check, close to
  // 200 ms; the others end when the idle limit of 500 ms has passed after that key, at 700 ms.
  const std::vector<Case> cases = {
      {"reading, ending at a check", true, true, true, 200, 203},
      {"reading without pauses, ending at a check", true, false, true, 200, 201},
      {"reading, waiting out the idle limit", true, true, false, 700, 703},
      // The keys wait in the buffer, so no check finds none.
      {"not reading, ending at a check", false, true, true, 700, 703},
  };
  for (const Case& c : cases) {
    int keysRead = 0;
    const Result result = headless::Run(Timeline().At(100).Key('a').At(200).Key('b'),
                                        [&] {
                                          for (;;) {
                                            if (c.pauses) pc::Delay(2);
                                            // The check stands first so that it is made even when
                                            // the case reads no keys; the other way round it would
                                            // be skipped.
                                            if (pc::BiosKeyAvailable() && c.readsKeys) {
                                              pc::BiosReadKey();
                                              ++keysRead;
                                            }
                                          }
                                        },
                                        {.idleLimitMs = 500, .endAtKeyCheck = c.endAtKeyCheck});
    EXPECT_EQ(result.outcome, Outcome::OutOfKeys) << c.name;
    EXPECT_EQ(keysRead, c.readsKeys ? 2 : 0) << c.name;
    EXPECT_GE(result.elapsed, c.fromMs * kMs) << c.name;
    EXPECT_LT(result.elapsed, c.toMs * kMs) << c.name;
  }
}

// The key starts as 0xFFFF so that the 0 expected below can only have come from the read.
TEST(Run, CtrlBreakEndsABlockingReadWithNoKey) {
  bool broke = false;
  std::uint16_t key = 0xFFFF;
  headless::Run(Timeline().At(250).CtrlBreak(), [&] {
    EXPECT_FALSE(pc::TakeCtrlBreak());
    key = pc::BiosReadKey();
    broke = pc::TakeCtrlBreak();
  });
  EXPECT_EQ(key, 0);
  EXPECT_TRUE(broke);
}

// The first read makes room for the 16th letter alone, so no break is seen yet. The second lets in
// the 17th and the break right behind it, which needs no room of its own. Taking the break clears
// it, so the third look finds none.
TEST(Run, CtrlBreakWaitsBehindKeysThatDoNotFit) {
  Timeline keys;
  keys.Text("abcdefghijklmnopq").CtrlBreak();
  std::vector<bool> breaks;
  headless::Run(keys, [&] {
    for (int i = 0; i < 3; ++i) {
      pc::BiosReadKey();
      pc::Delay(1);
      breaks.push_back(pc::TakeCtrlBreak());
    }
  });
  // 15 keys fit at once; the 16th and 17th go in as keys are read, then the break.
  EXPECT_EQ(breaks, (std::vector<bool>{false, true, false}));
}

TEST(Run, FilesWrittenAreCollectedAndTheScratchDirectoryRemoved) {
  std::filesystem::path directory;
  const Result result = headless::Run({}, [&] {
    // The scratch directory's name is known only during the run, so it is kept here for the check
    // after it.
    directory = pc::InstalledMachine().disk().directory();
    pc::FileHandle handle = 0;
    ASSERT_EQ(pc::CreateFile("AB-ART.APP", handle), 0);
    ASSERT_EQ(pc::WriteFile(handle, Bytes("report\r\n")), 0);
    ASSERT_EQ(pc::CloseFile(handle), 0);
    ASSERT_EQ(pc::CreateFile("EMPTY", handle), 0);
    ASSERT_EQ(pc::CloseFile(handle), 0);
    // Never closed, so never there.
    ASSERT_EQ(pc::CreateFile("UNFINISHED", handle), 0);
  });
  EXPECT_EQ(result.files,
            (std::map<std::string, std::string>{{"AB-ART.APP", "report\r\n"}, {"EMPTY", ""}}));
  // An empty path would not exist either, and the next check would then prove nothing.
  EXPECT_FALSE(directory.empty());
  EXPECT_FALSE(std::filesystem::exists(directory));
}

// A fault waits for its own kind of operation, so the Write fault strikes first although it is
// listed second. F's close repeats the 101 of its failed write and leaves the Close fault for G,
// whose close gives 5. H meets no fault and is the only file left.
TEST(Run, FaultsAreAppliedInOrder) {
  Options options;
  options.faults = {{pc::DiskOperation::Close, 5}, {pc::DiskOperation::Write, 101}};
  std::vector<int> errors;
  const Result result = headless::Run(
      {},
      [&] {
        const auto writeWhole = [&](const std::string& name) {
          pc::FileHandle handle = 0;
          errors.push_back(pc::CreateFile(name, handle));
          errors.push_back(pc::WriteFile(handle, Bytes(name)));
          errors.push_back(pc::CloseFile(handle));
        };
        writeWhole("F");
        writeWhole("G");
        writeWhole("H");
      },
      options);
  EXPECT_EQ(errors, (std::vector<int>{0, 101, 101, 0, 0, 5, 0, 0, 0}));
  EXPECT_EQ(result.files, (std::map<std::string, std::string>{{"H", "H"}}));
}

TEST(Run, AGivenDirectoryIsKept) {
  const ScratchDirectory directory;
  Options options;
  options.directory = directory.path();
  const Result result = headless::Run(
      {},
      [] {
        pc::FileHandle handle = 0;
        pc::CreateFile("KEPT", handle);
        pc::CloseFile(handle);
      },
      options);
  EXPECT_TRUE(result.files.contains("KEPT"));
  EXPECT_TRUE(std::filesystem::exists(directory.path() / "KEPT"));
}

// The earlier machine has to come back both when the program throws and when it returns normally.
TEST(Run, TheMachineInstalledBeforeIsPutBack) {
  pc::Machine outer;
  pc::InstallMachine(&outer);
  EXPECT_THROW(headless::Run({}, [] { throw std::runtime_error("program fault"); }),
               std::runtime_error);
  EXPECT_EQ(&pc::InstalledMachine(), &outer);
  headless::Run({}, [] { EXPECT_EQ(pc::InstalledMachine().adapter(), pc::Adapter::Cga); },
                {.adapter = pc::Adapter::Cga});
  EXPECT_EQ(&pc::InstalledMachine(), &outer);
  // The outer machine ends with this test, so it must not stay installed for later ones.
  pc::InstallMachine(nullptr);
  EXPECT_THROW(pc::InstalledMachine(), std::logic_error);
}

}  // namespace
}  // namespace headless
