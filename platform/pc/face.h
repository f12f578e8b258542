#pragma once

namespace pc {

class Machine;

// A front end that shows the machine to a person (or a test) and feeds it
// keys. The machine hands control to its face at every wait; the face
// presents due frames, takes in input, and keeps machine time in step with
// its own clock (real time, or none at all for the headless face).
class Face {
 public:
  virtual ~Face() = default;

  // The machine clock has moved on (a pause, bus cycles, a status read):
  // present frames that became due, take in input, and wait until real
  // time has caught up where the face runs in real time.
  virtual void Sync(Machine& machine) = 0;

  // The program waits for a key and the keyboard buffer is empty: let time
  // pass (advancing the machine clock) until input arrives.
  virtual void AwaitInput(Machine& machine) = 0;
};

}  // namespace pc
