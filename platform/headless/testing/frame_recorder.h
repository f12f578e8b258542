#pragma once

#include <cstdint>
#include <vector>

#include "platform/pc/face.h"
#include "platform/pc/frame.h"
#include "platform/realtime/key_answer.h"

namespace headless::testing {

// A face that keeps every emulated frame of a run as it is scanned out when
// it begins: what a face presenting once a frame would show. Keys and the
// clock are left to the face it stands in front of.
class FrameRecorder final : public pc::Face {
 public:
  explicit FrameRecorder(pc::Face& inner) : inner_(inner) {}

  void Sync(pc::Machine& machine) override;
  void AwaitInput(pc::Machine& machine) override;

  // Frame n of the run is frames()[n].
  const std::vector<pc::Frame>& frames() const { return frames_; }
  // The program's answers to keys, in order, which the real-time faces
  // show as soon as it has drawn them: each within the frame its number
  // names, after the frame began.
  const std::vector<pc::Frame>& answers() const { return answers_; }

 private:
  // Records the frames begun since the last record; the machine has not
  // changed between them, so each is the machine as it stands now.
  void Record(const pc::Machine& machine);
  void RecordAnswer(const pc::Machine& machine);

  pc::Face& inner_;
  std::vector<pc::Frame> frames_;
  std::vector<pc::Frame> answers_;
  realtime::KeyAnswer keyAnswer_;
  std::uint64_t recordedChanges_ = 0;  // the machine's change count at the last record
};

}  // namespace headless::testing
