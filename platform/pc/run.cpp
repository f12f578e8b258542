/*
 * Runs a program function on an installed machine, records how it stopped, and from that record
 * works out the final screen.
 */
#include "platform/pc/run.h"

#include <cstdint>

namespace pc {

namespace {

// Installs a machine for the services of dos.h and puts back the one
// before, and the machine's face with it.
class Installation {
 public:
  Installation(Machine& machine, Face& face)
      : machine_(machine), previous_(InstallMachine(&machine)) {
    machine_.AttachFace(&face);
  }
  ~Installation() {
    machine_.AttachFace(nullptr);
    InstallMachine(previous_);
  }
  Installation(const Installation&) = delete;
  Installation& operator=(const Installation&) = delete;

 private:
  Machine& machine_;
  Machine* previous_;
};

}  // namespace

RunEnd Run(Machine& machine, Face& face, const std::function<void()>& program) {
  RunEnd end;
  {
    // The inner block undoes the installation before the end state is read, and unwinding undoes
    // it too when some other exception leaves Run.
    const Installation installation(machine, face);
    try {
      program();
    } catch (const ProcessEnded& ended) {
      end.status = ended.status;
    }
  }
  end.brokenIn = machine.BrokenIn();
  end.last = machine.Snapshot();
  return end;
}

Frame ScreenLeft(const RunEnd& end) {
  if (!end.brokenIn) return end.last;
  Machine reset(end.last.adapter);
  constexpr std::uint8_t kGrey = 0x07;
  const std::uint8_t mark[] = {'^', kGrey, 'C', kGrey};
  reset.PokeText(0, mark);
  // AH 02h sets the cursor, with the row in DH and the column in DL, so 0100h is row 1, column 0.
  VideoRegisters cursor{.ax = 0x0200, .dx = 0x0100};
  reset.VideoBios(cursor);
  Frame frame = reset.Snapshot();
  // A new machine counts frames from its own start, so the run's number is carried over.
  frame.number = end.last.number;
  return frame;
}

}  // namespace pc
