#pragma once

#include <vector>

#include "platform/pc/face.h"
#include "platform/pc/frame.h"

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

 private:
  // Records the frames begun since the last record; the machine has not
  // changed between them, so each is the machine as it stands now.
  void Record(const pc::Machine& machine);

  pc::Face& inner_;
  std::vector<pc::Frame> frames_;
};

}  // namespace headless::testing
