/*
 * Checks the emulated machine from outside, through its public calls: a test typically makes a
 * fresh Machine, drives it with port writes, BIOS register calls or typed keys, then compares a
 * snapshot, the clock, the trace or the change count. Small helpers issue the register sets and
 * port sequences a program would. Machine time moves only as calls spend it or a test advances it,
 * so exact times can be expected whatever the speed of the host. A test that has ReadKey wait on
 * an empty buffer attaches CountingFace first, since it is the face that lets time pass and
 * delivers a key or a Ctrl-Break.
 */
#include "platform/pc/machine.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/pc/ega_colours.h"
#include "platform/pc/face.h"
#include "platform/pc/rom_font.h"

namespace pc {
namespace {

constexpr std::uint16_t kDacIndex = 0x3C8;
constexpr std::uint16_t kDacData = 0x3C9;
constexpr std::uint16_t kStatus = 0x3DA;

// Takes the registers by value because VideoBios writes its answers into them; the returned copy
// is what a test reads them from.
VideoRegisters Call(Machine& machine, VideoRegisters regs) {
  machine.VideoBios(regs);
  return regs;
}

// The function number sits in AH and its argument in AL, so 0x0003 asks function 0 to set mode 3.
void SetMode3(Machine& machine) {
  Call(machine, {.ax = 0x0003});
}

void SetShape(Machine& machine, std::uint16_t cx) {
  Call(machine, {.ax = 0x0100, .cx = cx});
}

// Sends the index once and relies on the DAC to advance by itself. At 1 us a port access, 768 data
// bytes cost 769 us of machine time, which the fade test depends on.
void WriteDac(Machine& machine, std::uint8_t index, const std::vector<std::uint8_t>& data) {
  machine.OutPort(kDacIndex, index);
  for (const std::uint8_t value : data) machine.OutPort(kDacData, value);
}

// What a program does to wait for the vertical retrace: until bit 3 of
// input status 1 rises, then until it falls.
void WaitVerticalRetrace(Machine& machine) {
  // The empty loops end because each read of the port itself moves the clock. Called in the middle
  // of a retrace, the first loop ends at once and the wait returns at the end of that same
  // retrace.
  while ((machine.InPort(kStatus) & 0x08) == 0) {
  }
  while ((machine.InPort(kStatus) & 0x08) != 0) {
  }
}

// The remainder drops whole frames and leaves the dot within the current one; dividing by the dots
// of a line gives the line, counted from 0.
std::uint64_t LineOf(timing::Nanoseconds t) {
  return timing::DotsAt(t) % timing::kDotsPerFrame / timing::kDotsPerLine;
}

TEST(Dac, ThreeWritesFillAnEntryAndAdvanceTheIndex) {
  Machine machine;
  WriteDac(machine, 10, {1, 2, 3, 4, 5});
  EXPECT_EQ(machine.Snapshot().dac[10], (DacEntry{1, 2, 3}));
  // Two components of entry 11 are written; blue keeps its old value.
  EXPECT_EQ(machine.Snapshot().dac[11], (DacEntry{4, 5, EgaColour(11).b}));
  // The index and component carry over between port writes: 6 completes entry 11 with its blue,
  // and 7 is then the red of entry 12.
  machine.OutPort(kDacData, 6);
  machine.OutPort(kDacData, 7);
  EXPECT_EQ(machine.Snapshot().dac[11], (DacEntry{4, 5, 6}));
  EXPECT_EQ(machine.Snapshot().dac[12].r, 7);
}

TEST(Dac, IndexWriteRestartsAtRed) {
  Machine machine;
  // Leaves entry 5 with blue still to come. If the next index write did not restart at red, 1
  // would land in blue and 2 and 3 would spill into entry 6, which the last check would show.
  WriteDac(machine, 5, {9, 9});
  WriteDac(machine, 5, {1, 2, 3});
  EXPECT_EQ(machine.Snapshot().dac[5], (DacEntry{1, 2, 3}));
  EXPECT_EQ(machine.Snapshot().dac[6], EgaColour(6));
}

TEST(Dac, IndexWrapsAfterEntry255AndKeepsLowSixBits) {
  Machine machine;
  // Only six bits of each byte are kept: 0xFF and 0x7F become 63, 0x40 becomes 0 and 0xC1 becomes
  // 1. The fourth byte falls after entry 255 and so goes to entry 0.
  WriteDac(machine, 255, {0xFF, 0x40, 0x7F, 0xC1, 0x02, 0x03});
  EXPECT_EQ(machine.Snapshot().dac[255], (DacEntry{63, 0, 63}));
  EXPECT_EQ(machine.Snapshot().dac[0], (DacEntry{1, 2, 3}));
}

TEST(Dac, A768ByteWriteFillsEveryEntry) {
  Machine machine;
  std::vector<std::uint8_t> data(768);
  // Values stay below 64 so that they come back unmasked and can be compared with the data
  // directly.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i % 64);
  WriteDac(machine, 0, data);
  const Frame frame = machine.Snapshot();
  for (std::size_t entry = 0; entry < 256; ++entry) {
    EXPECT_EQ(frame.dac[entry],
              (DacEntry{data[3 * entry], data[3 * entry + 1], data[3 * entry + 2]}))
        << entry;
  }
}

TEST(Dac, OnlyAVgaHasOne) {
  for (const Adapter adapter : {Adapter::Ega, Adapter::Cga, Adapter::Mda}) {
    Machine machine(adapter);
    // Compares with the adapter's own starting DAC rather than a fixed table, so the test asks
    // only that the writes change nothing.
    const Frame before = machine.Snapshot();
    WriteDac(machine, 0, {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(machine.Snapshot().dac, before.dac) << AdapterName(adapter);
  }
}

TEST(ModeReset, DefaultDacIsTheEgaTable) {
  const Frame frame = Machine().Snapshot();
  EXPECT_EQ(frame.dac[0], (DacEntry{0, 0, 0}));
  EXPECT_EQ(frame.dac[1], (DacEntry{0, 0, 42}));
  EXPECT_EQ(frame.dac[7], (DacEntry{42, 42, 42}));
  // The low three bits of an EGA colour add 42 to blue, green and red, the next three add 21.
  // Colour 20 is 16 + 4, so red gets 42 and green 21; 56 has just the three weak bits and 63 has
  // all six.
  EXPECT_EQ(frame.dac[20], (DacEntry{42, 21, 0}));
  EXPECT_EQ(frame.dac[56], (DacEntry{21, 21, 21}));
  EXPECT_EQ(frame.dac[63], (DacEntry{63, 63, 63}));
  EXPECT_EQ(frame.dac[64], (DacEntry{}));
  EXPECT_EQ(frame.dac[255], (DacEntry{}));
}

TEST(ModeReset, RestoresEverythingTheProgramChanged) {
  Machine machine;
  const Frame powerOn = machine.Snapshot();
  const std::vector<std::uint8_t> bytes(100, 0x41);
  machine.PokeText(0, bytes);
  // DH is the row and DL the column, so this moves the cursor to row 10, column 20.
  Call(machine, {.ax = 0x0200, .dx = 0x0A14});
  SetShape(machine, 0xFFFF);
  WriteDac(machine, 0, std::vector<std::uint8_t>(768, 0));
  const std::vector<std::uint8_t> glyphs(16 * 256, 0x5A);
  // BH gives the bytes per glyph (0x10 is 16), CX the number of glyphs, DX the first code and
  // ES:BP the data, so this replaces the whole font.
  Call(machine, {.ax = 0x1100, .bx = 0x1000, .cx = 256, .dx = 0, .esBp = glyphs.data()});
  // Stop half-way through an entry: the reset must also restart the component.
  WriteDac(machine, 3, {1});

  SetMode3(machine);
  const Frame frame = machine.Snapshot();
  EXPECT_EQ(frame.text, powerOn.text);
  EXPECT_EQ(frame.text[0], 0x20);
  EXPECT_EQ(frame.text[1], 0x07);
  EXPECT_EQ(frame.cursorColumn, 0);
  EXPECT_EQ(frame.cursorRow, 0);
  EXPECT_TRUE(frame.cursorVisible);
  // The shape is read back through the BIOS because the frame gives scan lines of the 16-line
  // cell, where 0x0607 appears as 13 to 14.
  EXPECT_EQ(Call(machine, {.ax = 0x0300}).cx, 0x0607);
  EXPECT_EQ(frame.dac, powerOn.dac);
  EXPECT_EQ(frame.font, RomFont());
  // Text colour 6 goes through 0x14, DAC entry 20, which gives brown, and colours 8 to 15 go to
  // entries 56 to 63.
  EXPECT_EQ(frame.attributePalette,
            (std::array<std::uint8_t, 16>{0, 1, 2, 3, 4, 5, 0x14, 7, 0x38, 0x39, 0x3A, 0x3B, 0x3C,
                                          0x3D, 0x3E, 0x3F}));
  WriteDac(machine, 0, {7, 8, 9});
  EXPECT_EQ(machine.Snapshot().dac[0], (DacEntry{7, 8, 9}));
}

TEST(Font, UserFontReplacesGlyphsFromTheFirstCode) {
  Machine machine;
  std::vector<std::uint8_t> glyphs(2 * 16);
  // Counting from 1 makes all 32 bytes different and none zero, so a shifted or partial copy
  // cannot match. The two glyphs take codes 0x41 and 0x42; everything below and from 0x43 on must
  // still be the ROM font.
  for (std::size_t i = 0; i < glyphs.size(); ++i) glyphs[i] = static_cast<std::uint8_t>(i + 1);
  Call(machine, {.ax = 0x1100, .bx = 0x1000, .cx = 2, .dx = 0x41, .esBp = glyphs.data()});
  const Frame frame = machine.Snapshot();
  EXPECT_TRUE(std::equal(glyphs.begin(), glyphs.end(), frame.font.begin() + 0x41 * 16));
  EXPECT_TRUE(std::equal(frame.font.begin(), frame.font.begin() + 0x41 * 16, RomFont().begin()));
  EXPECT_TRUE(
      std::equal(frame.font.begin() + 0x43 * 16, frame.font.end(), RomFont().begin() + 0x43 * 16));
}

TEST(Font, OnlyEgaAndVgaLoadOne) {
  const std::vector<std::uint8_t> glyphs(16 * 256, 0xAA);
  for (const Adapter adapter : {Adapter::Vga, Adapter::Ega, Adapter::Cga, Adapter::Mda}) {
    Machine machine(adapter);
    Call(machine, {.ax = 0x1100, .bx = 0x1000, .cx = 256, .dx = 0, .esBp = glyphs.data()});
    const bool loaded = std::equal(glyphs.begin(), glyphs.end(), machine.Snapshot().font.begin());
    EXPECT_EQ(loaded, adapter == Adapter::Vga || adapter == Adapter::Ega) << AdapterName(adapter);
  }
}

TEST(Cursor, ShapeReadsBackExactlyAsSet) {
  struct Case {
    std::uint16_t cx;
    bool visible;
    int start, end;
  };
  // Without the hiding bit, 0x20 of CH, small values are scaled from 8-line to 16-line cells: 6 to
  // 7 becomes 13 to 14, and 0 to 7 becomes 1 to 14. 0x0E0F already counts in 16 lines and stays 14
  // to 15. The last three set the bit and hide the cursor.
  const std::vector<Case> cases = {
      {0x0607, true, 13, 14}, {0x0007, true, 1, 14},   {0x0E0F, true, 14, 15},
      {0x2000, false, 0, 0},  {0xFFFF, false, 15, 15}, {0x2607, false, 13, 14},
  };
  for (const Case& c : cases) {
    Machine machine;
    SetShape(machine, c.cx);
    // Read back, CX is the value as set, neither scaled nor masked, even for 0xFFFF.
    EXPECT_EQ(Call(machine, {.ax = 0x0300}).cx, c.cx);
    const Frame frame = machine.Snapshot();
    EXPECT_EQ(frame.cursorVisible, c.visible) << std::hex << c.cx;
    // The lines are compared only for a visible cursor; for a hidden one the test leaves them
    // open.
    if (c.visible) {
      EXPECT_EQ(frame.cursorStart, c.start) << std::hex << c.cx;
      EXPECT_EQ(frame.cursorEnd, c.end) << std::hex << c.cx;
    }
  }
}

TEST(Cursor, PositionIsSetAndReadInRowAndColumn) {
  Machine machine;
  Call(machine, {.ax = 0x0200, .dx = 0x1834});
  EXPECT_EQ(Call(machine, {.ax = 0x0300}).dx, 0x1834);
  const Frame frame = machine.Snapshot();
  EXPECT_EQ(frame.cursorRow, 0x18);
  EXPECT_EQ(frame.cursorColumn, 0x34);
}

TEST(EgaInformation, AnswersPerAdapter) {
  struct Case {
    Adapter adapter;
    std::uint16_t bx, cx;
  };
  const std::vector<Case> cases = {
      {Adapter::Vga, 0x0003, 0x0009},
      {Adapter::Ega, 0x0003, 0x0009},
      {Adapter::Cga, 0xFF10, 0x1234},
      {Adapter::Mda, 0xFF10, 0x1234},
  };
  for (const Case& c : cases) {
    Machine machine(c.adapter);
    // BL 0x10 selects the EGA information call. A CGA or MDA leaves the registers alone, and a
    // program recognises that by BL still being 0x10; the odd values in BH and CX make any change
    // to them show.
    const VideoRegisters regs = Call(machine, {.ax = 0x1200, .bx = 0xFF10, .cx = 0x1234});
    EXPECT_EQ(regs.bx, c.bx) << AdapterName(c.adapter);
    EXPECT_EQ(regs.cx, c.cx) << AdapterName(c.adapter);
    EXPECT_EQ(regs.ax, 0x1200) << AdapterName(c.adapter);
  }
}

TEST(Retrace, StatusBitsFollowTheBeam) {
  struct Case {
    std::uint64_t line, dot;
    std::uint8_t status;
  };
  const std::vector<Case> cases = {
      {0, 0, 0x00},   {0, 719, 0x00}, {0, 720, 0x01},   {399, 100, 0x00}, {400, 0, 0x01},
      {411, 0, 0x01}, {412, 0, 0x09}, {413, 899, 0x09}, {414, 0, 0x01},   {448, 0, 0x01},
  };
  for (const Case& c : cases) {
    Machine machine;
    // Starts three whole frames in, so that the status has to come from the position within a
    // frame and not from the time since power-on.
    const std::uint64_t dots = 3 * timing::kDotsPerFrame + c.line * timing::kDotsPerLine + c.dot;
    // The first moment at which that dot is being scanned.
    machine.AdvanceTo((dots * 1'000'000 + timing::kDotClockHz / 1000 - 1) /
                      (timing::kDotClockHz / 1000));
    // The status must be that of the moment the read begins: at dot 719 it is still 0x00, though
    // the read's own microsecond carries the beam past 720.
    EXPECT_EQ(machine.InPort(kStatus), c.status) << c.line << ":" << c.dot;
  }
}

TEST(Retrace, EachPortAccessIsOneMicrosecond) {
  Machine machine;
  machine.InPort(kStatus);
  machine.OutPort(kDacIndex, 0);
  machine.OutPort(kDacData, 0);
  EXPECT_EQ(machine.Now(), 3'000u);
}

TEST(Retrace, AWaitReturnsOnceAFrameJustAfterTheRetrace) {
  Machine machine;
  for (std::uint64_t n = 0; n < 5; ++n) {
    // Each wait starts just past the retrace that ended the one before, so it has to run on into
    // the next frame. Reads 1 us apart are much closer than lines, so the return still falls on
    // the line where the retrace ends.
    WaitVerticalRetrace(machine);
    EXPECT_EQ(timing::FrameAt(machine.Now()), n);
    EXPECT_EQ(LineOf(machine.Now()), timing::kRetraceEndLine);
  }
}

TEST(Retrace, SixtyFourFadeStepsTakeSixtyFourFrames) {
  // A step costs 769 us of DAC writes plus the pause. Even with 10 ms that is below the roughly 14
  // ms of a 70 Hz frame, so both pauses must give one step a frame.
  for (const unsigned pauseMs : {2u, 10u}) {
    Machine machine;
    std::vector<std::uint64_t> stepFrames;
    for (int step = 0; step < 64; ++step) {
      WaitVerticalRetrace(machine);
      stepFrames.push_back(timing::FrameAt(machine.Now()));
      WriteDac(machine, 0, std::vector<std::uint8_t>(768, static_cast<std::uint8_t>(step)));
      machine.Delay(pauseMs);
    }
    // One more wait closes the last step: 65 recorded frames give 64 intervals to check.
    WaitVerticalRetrace(machine);
    stepFrames.push_back(timing::FrameAt(machine.Now()));
    for (std::size_t i = 1; i < stepFrames.size(); ++i) {
      EXPECT_EQ(stepFrames[i], stepFrames[i - 1] + 1) << pauseMs << " ms, step " << i;
    }
  }
}

// Counts the face's turns and types a key when the program waits.
class CountingFace : public Face {
 public:
  void Sync(Machine&) override { ++syncs; }
  // Passes 50 ms and then delivers a key or a Ctrl-Break. ReadKey goes on waiting until it has one
  // of the two, so a turn must end in one or the other.
  void AwaitInput(Machine& machine) override {
    ++waits;
    machine.AdvanceTo(machine.Now() + 50'000'000);
    if (breakInstead) {
      machine.PressCtrlBreak();
    } else {
      machine.TypeKey('x', 0x2D);
    }
  }
  int syncs = 0;
  int waits = 0;
  bool breakInstead = false;
};

TEST(Time, SpendingHandsControlToTheFaceEachMillisecond) {
  Machine machine;
  CountingFace face;
  machine.AttachFace(&face);
  // Ten thousand spends of 1 us make 10 ms and ten turns. Delay(3) then adds a single turn,
  // however many milliseconds it covers, and Delay(0) adds neither a turn nor time.
  for (int i = 0; i < 10'000; ++i) machine.Spend(1'000);
  EXPECT_EQ(face.syncs, 10);
  machine.Delay(0);
  EXPECT_EQ(face.syncs, 10);
  machine.Delay(3);
  EXPECT_EQ(face.syncs, 11);
  EXPECT_EQ(machine.Now(), 13'000'000u);
}

TEST(Keyboard, BufferHoldsFifteenKeysInOrder) {
  Machine machine;
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(machine.TypeKey(static_cast<std::uint8_t>('a' + i), 0));
  EXPECT_FALSE(machine.TypeKey('z', 0));
  EXPECT_EQ(machine.KeyBufferRoom(), 0u);
  EXPECT_TRUE(machine.KeyAvailable());
  // A key is one word with the scan code in the high byte and the character in the low one; with
  // scan code 0 it equals the character. Reading it frees its place in the buffer.
  EXPECT_EQ(machine.ReadKey(), 'a');
  EXPECT_EQ(machine.KeyBufferRoom(), 1u);
}

TEST(Keyboard, ReadKeyWaitsThroughTheFace) {
  Machine machine;
  CountingFace face;
  machine.AttachFace(&face);
  EXPECT_FALSE(machine.KeyAvailable());
  EXPECT_EQ(machine.ReadKey(), 0x2D00 | 'x');
  EXPECT_EQ(face.waits, 1);
  // At least, not exactly, 50 ms: the keyboard check before the wait takes a few microseconds of
  // its own.
  EXPECT_GE(machine.Now(), 50'000'000u);
}

TEST(Keyboard, CtrlBreakEndsAWaitWithNoKey) {
  Machine machine;
  CountingFace face;
  face.breakInstead = true;
  machine.AttachFace(&face);
  EXPECT_EQ(machine.ReadKey(), 0);
  // ReadKey leaves the flag set, so the first take finds it; taking clears it, and the second
  // finds nothing.
  EXPECT_TRUE(machine.TakeCtrlBreak());
  EXPECT_FALSE(machine.TakeCtrlBreak());
}

TEST(Keyboard, AKeyAlreadyTypedIsReadDespiteCtrlBreak) {
  Machine machine;
  machine.TypeKey(13, 0x1C);
  machine.PressCtrlBreak();
  EXPECT_EQ(machine.ReadKey(), 0x1C0D);
  EXPECT_TRUE(machine.TakeCtrlBreak());
}

TEST(Trace, RecordsRequestsOnlyWhileOn) {
  Machine machine;
  // Made before tracing is on, this request must leave no event, so the trace begins with the mode
  // reset.
  SetShape(machine, 0xFFFF);
  EXPECT_TRUE(machine.trace().empty());
  machine.EnableTrace(true);
  SetMode3(machine);
  SetShape(machine, 0x2000);
  const std::vector<std::uint8_t> glyph(16, 0xFF);
  Call(machine, {.ax = 0x1100, .bx = 0x1000, .cx = 1, .dx = 0xDB, .esBp = glyph.data()});
  machine.PokeText(160, glyph);
  machine.Delay(7);
  machine.TypeKey(27, 1);
  machine.ReadKey();

  using Kind = TraceEvent::Kind;
  const Trace& trace = machine.trace();
  // Seven calls follow the switch-on but only six events: TypeKey is the user's side of the
  // keyboard and is not a request of the program.
  ASSERT_EQ(trace.size(), 6u);
  const std::vector<std::pair<Kind, std::uint32_t>> expected = {
      {Kind::ModeReset, 3},   {Kind::CursorShape, 0x2000},
      {Kind::FontLoad, 0xDB}, {Kind::TextWrite, 160},
      {Kind::Pause, 7},       {Kind::KeyRead, 0x011B},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(trace[i].kind, expected[i].first) << i;
    EXPECT_EQ(trace[i].value, expected[i].second) << i;
  }
  EXPECT_EQ(trace[2].bytes, glyph);
  EXPECT_EQ(trace[3].length, 16u);
  // BIOS calls and text writes take no time, so the stamp is the 7 ms pause plus the 5 us gone by
  // when the key read is recorded.
  EXPECT_EQ(trace[5].at, 7'005'000u);
}

TEST(Trace, DacDataJoinsTheEventOfItsIndexWrite) {
  Machine machine;
  machine.EnableTrace(true);
  WriteDac(machine, 0, {1, 2, 3, 4});
  WriteDac(machine, 16, {5});
  machine.Delay(1);
  // Entry 16 has had only its red, 5, so 6 and 7 are its green and blue. The event names the entry
  // reached, 16, not the component within it.
  machine.OutPort(kDacData, 6);
  machine.OutPort(kDacData, 7);
  const Trace& trace = machine.trace();
  ASSERT_EQ(trace.size(), 4u);
  EXPECT_EQ(trace[0].value, 0u);
  EXPECT_EQ(trace[0].bytes, (std::vector<std::uint8_t>{1, 2, 3, 4}));
  EXPECT_EQ(trace[1].value, 16u);
  EXPECT_EQ(trace[1].bytes, (std::vector<std::uint8_t>{5}));
  EXPECT_EQ(trace[2].kind, TraceEvent::Kind::Pause);
  // Data after another request starts an event at the index the DAC has reached.
  EXPECT_EQ(trace[3].kind, TraceEvent::Kind::DacWrite);
  EXPECT_EQ(trace[3].value, 16u);
  EXPECT_EQ(trace[3].bytes, (std::vector<std::uint8_t>{6, 7}));
}

TEST(TextMemory, WritesPastThePageAreDropped) {
  Machine machine;
  const std::vector<std::uint8_t> bytes = {'A', 0x1F, 'B', 0x1F};
  // The write starts two bytes before the end, so the first cell is kept and the second dropped; a
  // read beyond the end gives 0.
  machine.PokeText(kTextBytes - 2, bytes);
  EXPECT_EQ(machine.PeekText(kTextBytes - 2), 'A');
  EXPECT_EQ(machine.PeekText(kTextBytes - 1), 0x1F);
  EXPECT_EQ(machine.PeekText(kTextBytes), 0);
}

// A face learns from the change count whether there is anything new to
// show; time passing, reads and writes that leave things as they are must
// not count, or an idle program would be redrawn at every frame.
TEST(Changes, CountWhatTheAdapterShowsChangingAndNothingElse) {
  struct Case {
    const char* what;
    void (*act)(Machine&);
    bool counts;
  };
  const std::vector<Case> cases = {
      {"text written",
       [](Machine& m) {
         m.PokeText(0, std::vector<std::uint8_t>{'A', 0x1F});
       },
       true},
      {"text written as it was",
       [](Machine& m) {
         // A blank in attribute 0x07 is what a mode reset leaves in each cell, so this write
         // changes nothing.
         m.PokeText(0, std::vector<std::uint8_t>{' ', 0x07});
       },
       false},
      {"text past the page",
       [](Machine& m) { m.PokeText(kTextBytes, std::vector<std::uint8_t>{1}); }, false},
      {"cursor moved", [](Machine& m) { Call(m, {.ax = 0x0200, .dx = 0x0105}); }, true},
      {"cursor put where it is", [](Machine& m) { Call(m, {.ax = 0x0200, .dx = 0}); }, false},
      {"cursor of another page", [](Machine& m) { Call(m, {.ax = 0x0200, .bx = 0x0100, .dx = 5}); },
       false},
      {"cursor shape", [](Machine& m) { SetShape(m, 0x2000); }, true},
      {"cursor shape as it was", [](Machine& m) { SetShape(m, 0x0607); }, false},
      {"DAC entry",
       [](Machine& m) {
         WriteDac(m, 1, {63, 63, 63});
       },
       true},
      {"DAC entry as it was",
       [](Machine& m) {
         // These are the default values of entry 1, so all three writes leave it as it is.
         WriteDac(m, 1, {0, 0, 42});
       },
       false},
      {"DAC index alone", [](Machine& m) { m.OutPort(kDacIndex, 7); }, false},
      {"mode reset", [](Machine& m) { SetMode3(m); }, true},
      {"status read", [](Machine& m) { m.InPort(kStatus); }, false},
      {"pause", [](Machine& m) { m.Delay(500); }, false},
      {"time spent", [](Machine& m) { m.Spend(timing::FrameStart(40)); }, false},
      {"key typed and read",
       [](Machine& m) {
         m.TypeKey('a', 0x1E);
         m.ReadKey();
       },
       false},
  };
  // Every case gets a fresh machine, since the cases that change nothing rely on the power-on
  // state. A mode reset counts even there. Only whether the count moved is checked, as one act may
  // make several changes.
  for (const Case& c : cases) {
    Machine machine;
    const std::uint64_t before = machine.Changes();
    c.act(machine);
    EXPECT_EQ(machine.Changes() != before, c.counts) << c.what;
  }
}

TEST(Changes, AFontLoadCountsOnAnAdapterThatLoadsOne) {
  const std::vector<std::uint8_t> glyph(kGlyphHeight, 0xFF);
  for (const Adapter adapter : {Adapter::Vga, Adapter::Ega, Adapter::Cga}) {
    Machine machine(adapter);
    const std::uint64_t before = machine.Changes();
    Call(machine, {.ax = 0x1100, .bx = 0x1000, .cx = 1, .dx = 'A', .esBp = glyph.data()});
    EXPECT_EQ(machine.Changes() != before, adapter != Adapter::Cga) << AdapterName(adapter);
  }
}

TEST(Adapter, NamesParseBack) {
  for (const Adapter adapter : {Adapter::Vga, Adapter::Ega, Adapter::Cga, Adapter::Mda}) {
    EXPECT_EQ(ParseAdapter(AdapterName(adapter)), adapter);
  }
  EXPECT_EQ(ParseAdapter("hercules"), std::nullopt);
  // Names are matched with their case, so only the spelling that AdapterName gives is accepted.
  EXPECT_EQ(ParseAdapter("VGA"), std::nullopt);
}

}  // namespace
}  // namespace pc
