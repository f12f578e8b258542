#include "platform/headless/testing/frame_recorder.h"

#include "platform/pc/machine.h"

namespace headless::testing {

void FrameRecorder::Sync(pc::Machine& machine) {
  Record(machine);
  inner_.Sync(machine);
}

void FrameRecorder::AwaitInput(pc::Machine& machine) {
  Record(machine);
  try {
    inner_.AwaitInput(machine);
  } catch (...) {
    // The run ends here (out of keys, say): the frames of the wait count.
    Record(machine);
    throw;
  }
  Record(machine);
}

void FrameRecorder::Record(const pc::Machine& machine) {
  const std::uint64_t now = pc::timing::FrameAt(machine.Now());
  if (frames_.size() > now) return;
  pc::Frame frame = machine.Snapshot();
  while (frames_.size() <= now) {
    frame.number = frames_.size();
    frames_.push_back(frame);
  }
}

}  // namespace headless::testing
