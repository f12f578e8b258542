#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <utility>

#include "platform/pc/adapter.h"
#include "platform/pc/disk.h"
#include "platform/pc/dos.h"
#include "platform/pc/frame.h"
#include "platform/pc/timing.h"
#include "platform/pc/trace.h"

namespace pc {

class Face;

// The emulated PC: text memory, cursor, adapter registers, DAC, font, frame
// clock, BIOS keyboard buffer and disk. It knows how the hardware behaves and
// nothing of the program that runs on it. The services of dos.h act on the
// machine installed with InstallMachine.
class Machine {
 public:
  // Files go to `directory`, or to the folder `makeFolder` makes (Disk).
  explicit Machine(Adapter adapter = Adapter::Vga, std::filesystem::path directory = ".",
                   Disk::FolderMaker makeFolder = {});

  Adapter adapter() const { return adapter_; }
  void AttachFace(Face* face) { face_ = face; }

  // Machine time. Faces move it on; the services spend it.
  timing::Nanoseconds Now() const { return now_; }
  void AdvanceTo(timing::Nanoseconds t);
  // Moves time on by `dt` and hands control to the face (Sync) when at least
  // 1 ms of machine time has passed since it last had it.
  void Spend(timing::Nanoseconds dt);

  // The BIOS keyboard buffer holds 15 keys; TypeKey refuses a 16th.
  static constexpr std::size_t kKeyBufferSize = 15;
  bool TypeKey(std::uint8_t character, std::uint8_t scanCode);
  std::size_t KeyBufferRoom() const { return kKeyBufferSize - keys_.size(); }
  void PressCtrlBreak() {
    ctrlBreak_ = true;
    brokenIn_ = true;
  }
  // Whether Ctrl-Break has ever been pressed.
  bool BrokenIn() const { return brokenIn_; }

  // The adapter's state as it is scanned out now.
  Frame Snapshot() const;
  std::span<const std::uint8_t, kTextBytes> TextMemory() const { return text_; }
  // How many times what the adapter shows has changed: text memory, the
  // cursor, the font, the DAC or a mode reset. Time passing changes only
  // the blink phase, which is not counted.
  std::uint64_t Changes() const { return changes_; }

  Disk& disk() { return disk_; }
  // The disk as a program's file call reaches it, which ends a status poll.
  Disk& DiskService();

  void EnableTrace(bool on) { tracing_ = on; }
  const Trace& trace() const { return trace_; }
  // The trace so far, leaving it empty.
  Trace TakeTrace() { return std::exchange(trace_, {}); }

  // Services behind dos.h. Port accesses take 1 us each; text memory and
  // the video BIOS take no time.
  void VideoBios(VideoRegisters& regs);
  void OutPort(std::uint16_t port, std::uint8_t value);
  // OutPort for each byte in turn, the face taking its turns between them
  // as it would; DAC data goes in as a block.
  void OutPortBytes(std::uint16_t port, std::span<const std::uint8_t> bytes);
  // Reads a port and keeps the bits of `mask`, as IN and TEST do together.
  // Reads of input status 1 that keep giving the same bits under the same
  // mask, with nothing else asked in between, are a wait for those bits to
  // change: after the third, the clock goes on at once to the bus cycle at
  // which they do (or, sooner, to the face's next turn), which is where
  // reading on would have found them. The reads skipped would all have given
  // the same value, so the program sees the same values at the same moments
  // and the face gets the same turns.
  std::uint8_t InPort(std::uint16_t port, std::uint8_t mask = 0xFF);
  // Off, every status read takes its own bus cycle: the reference the
  // skipping is measured and checked against.
  void SkipStatusPolls(bool on) { skipStatusPolls_ = on; }
  void PokeText(std::size_t offset, std::span<const std::uint8_t> bytes);
  std::uint8_t PeekText(std::size_t offset);
  // Takes a few microseconds, and lets the face deliver input when the
  // buffer is empty.
  bool KeyAvailable();
  // The program's latest request was a keyboard check that found no key.
  bool LookingForKeys() const { return lookingForKeys_; }
  // How many times the program has asked for a key and found none (a check,
  // or a read that had to wait): once it has since a screen was drawn, the
  // screen is all there is to see until a key comes.
  std::uint64_t KeyWaits() const { return keyWaits_; }
  // Whether the program waits for a key now: in a read that found none, or
  // its latest request a check that found none.
  bool AwaitingKey() const { return readingKey_ || lookingForKeys_; }
  // What the program drew in answer to the keys it read: the change count
  // when, having read the latest of them, it first waited again (a pause, a
  // keyboard check or read that found no key, a retrace wait), and how many
  // keys it had read by then. Nothing before the first key is read.
  struct KeyAnswer {
    std::uint64_t keysRead = 0;
    std::uint64_t changes = 0;
  };
  KeyAnswer LastKeyAnswer() const { return answer_; }
  // While the buffer is empty the face's AwaitInput lets time pass. A
  // Ctrl-Break ends the wait: it returns 0 and leaves the flag set for
  // TakeCtrlBreak. A key already in the buffer is returned even then.
  std::uint16_t ReadKey();
  bool TakeCtrlBreak();
  // Records the pause, moves time on and hands control to the face; 0 returns at once.
  void Delay(unsigned milliseconds);

 private:
  void ResetMode3();
  void SyncFace();
  // The new trace event, or nullptr while tracing is off.
  TraceEvent* Record(TraceEvent::Kind kind, std::uint32_t value, std::uint32_t length = 0);
  void LoadUserFont(const VideoRegisters& regs);
  // A string of DAC data is one trace event's bytes, however the face's
  // turns split its writes.
  void TraceDacData(std::span<const std::uint8_t> values);
  void WriteDacData(std::span<const std::uint8_t> values);
  std::uint8_t InputStatus() const;
  // Moves the clock to where the status bits under `mask`, now `value`,
  // are first read differently, or to the face's next turn if that is
  // sooner: the first such bus cycle of reads one after another.
  void SkipUnchangedStatus(std::uint8_t mask, std::uint8_t value);
  // Any request ends a poll of the status or the keyboard but a further
  // read or check of the same.
  void EndPolls() {
    poll_.reset();
    lookingForKeys_ = false;
  }
  // The program begins to wait: what it has drawn since it read a key is
  // the answer to it.
  void WaitBegins() {
    if (answer_.keysRead != keysRead_) answer_ = {.keysRead = keysRead_, .changes = changes_};
  }

  Adapter adapter_;
  Face* face_ = nullptr;
  timing::Nanoseconds now_ = 0;
  timing::Nanoseconds nextSync_ = 0;

  std::array<std::uint8_t, kTextBytes> text_{};
  int cursorColumn_ = 0, cursorRow_ = 0;
  std::uint16_t cursorShape_ = 0x0607;
  std::array<std::uint8_t, 16> attributePalette_{};
  std::array<DacEntry, 256> dac_{};
  std::uint8_t dacWriteIndex_ = 0;
  std::uint8_t dacComponent_ = 0;  // 0 red, 1 green, 2 blue of the entry at the index
  std::array<std::uint8_t, kFontBytes> font_{};
  std::uint64_t changes_ = 0;

  std::deque<std::uint16_t> keys_;
  std::uint64_t keysRead_ = 0;
  KeyAnswer answer_;
  bool lookingForKeys_ = false;
  std::uint64_t keyWaits_ = 0;
  bool readingKey_ = false;
  bool ctrlBreak_ = false;
  bool brokenIn_ = false;

  // The last status read, while nothing else has been asked since.
  struct StatusRead {
    std::uint8_t mask, value;
    unsigned repeats;  // reads since the first that gave the same
  };
  std::optional<StatusRead> poll_;
  bool skipStatusPolls_ = true;

  Disk disk_;
  bool tracing_ = false;
  Trace trace_;
};

// Makes `machine` the one the services of dos.h act on (nullptr: none) and
// returns the one installed before, so an owner can put it back.
Machine* InstallMachine(Machine* machine);
// The installed machine; throws std::logic_error when there is none.
Machine& InstalledMachine();

}  // namespace pc
