/*
 * Copies the screen at frame boundaries and at key answers, then passes the call on to the inner
 * face. Recording comes first because the inner face may move the clock or end the run by
 * throwing.
 */
#include "platform/headless/testing/frame_recorder.h"

#include "platform/pc/machine.h"

namespace headless::testing {

void FrameRecorder::Sync(pc::Machine& machine) {
  Record(machine);
  RecordAnswer(machine);
  inner_.Sync(machine);
}

void FrameRecorder::AwaitInput(pc::Machine& machine) {
  Record(machine);
  RecordAnswer(machine);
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
  // With 3 frames held and the clock in frame 5, this adds 3, 4 and 5 with the same picture.
  while (frames_.size() <= now) {
    frame.number = frames_.size();
    frames_.push_back(frame);
  }
  recordedChanges_ = machine.Changes();
}

void FrameRecorder::RecordAnswer(const pc::Machine& machine) {
  if (frames_.empty() || !keyAnswer_.Due(machine, machine.Changes() != recordedChanges_)) return;
  pc::Frame frame = machine.Snapshot();
  // An answer belongs to the newest recorded frame.
  frame.number = frames_.size() - 1;
  answers_.push_back(frame);
  recordedChanges_ = machine.Changes();
}

}  // namespace headless::testing
