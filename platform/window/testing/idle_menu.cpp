/*
 * Runs the program on a machine of its own and collects the distinct pictures it shows between two
 * moments. A recorder standing in as the machine's face snapshots each new state and ends the run
 * by throwing. The constructor then rasterises each state in both blink phases and keeps a frame
 * for each new picture, indexed by picture hash. Lookups draw the kept frames again, so frames are
 * stored and not pixels.
 */
#include "platform/window/testing/idle_menu.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <string_view>
#include <unordered_set>

#include "platform/pc/face.h"
#include "platform/pc/machine.h"
#include "platform/pc/run.h"
#include "shell/program.h"

namespace window::testing {

namespace {

using pc::timing::Nanoseconds;

template <typename T>
std::string_view Bytes(const T& data) {
  return {reinterpret_cast<const char*>(data.data()), data.size() * sizeof(data[0])};
}

std::size_t PictureHash(const drawing::Picture& picture) {
  return std::hash<std::string_view>{}(Bytes(picture.pixels));
}

// What a frame shows, but for its number.
std::size_t StateHash(const pc::Frame& frame) {
  std::string state;
  for (const std::string_view part :
       {Bytes(frame.text), Bytes(frame.attributePalette), Bytes(frame.dac), Bytes(frame.font)}) {
    state += part;
  }
  // The comma keeps neighbouring values apart: 1 and 12 would otherwise read the same as 11 and 2.
  for (const int value : {frame.cursorColumn, frame.cursorRow, frame.cursorStart, frame.cursorEnd,
                          int{frame.cursorVisible}, static_cast<int>(frame.adapter)}) {
    state += std::to_string(value) + ",";
  }
  return std::hash<std::string>{}(state);
}

// Thrown by the recorder to unwind out of pc::Run, and caught in the IdleMenu constructor.
struct Stop {};

// Takes the machine's state at every hand-over between two moments.
class Recorder final : public pc::Face {
 public:
  Recorder(Nanoseconds from, Nanoseconds to, std::vector<pc::Frame>& frames)
      : from_(from), to_(to), frames_(frames) {}

  // The span includes `from` and excludes `to`. States are told apart by hash alone, and the first
  // frame with a given hash is kept.
  void Sync(pc::Machine& machine) override {
    if (machine.Now() >= to_) throw Stop{};
    if (machine.Now() < from_) return;
    pc::Frame frame = machine.Snapshot();
    if (seen_.insert(StateHash(frame)).second) frames_.push_back(std::move(frame));
  }
  // No keys will come, so a wait for input ends the recording even before `to`.
  void AwaitInput(pc::Machine&) override { throw Stop{}; }

 private:
  Nanoseconds from_, to_;
  std::vector<pc::Frame>& frames_;
  std::unordered_set<std::size_t> seen_;
};

}  // namespace

IdleMenu::IdleMenu(pc::Adapter adapter, Nanoseconds from, Nanoseconds to) {
  std::vector<pc::Frame> states;
  pc::Machine machine(adapter);
  Recorder recorder(from, to, states);
  try {
    pc::Run(machine, recorder, RunProgram);
  } catch (const Stop&) {
  }

  for (pc::Frame& state : states) {
    for (const std::uint64_t number : {std::uint64_t{0}, pc::timing::kFramesPerBlinkPhase}) {
      // The frame number selects the blink phase when rasterising. It is stored with the frame, so
      // drawing that frame later gives the same phase.
      state.number = number;
      const std::size_t hash = PictureHash(drawing::Rasterise(state));
      if (byPictureHash_.contains(hash)) continue;
      // The size before push_back is the index the frame is about to get.
      byPictureHash_.emplace(hash, frames_.size());
      frames_.push_back(state);
    }
  }
}

bool IdleMenu::Shows(const drawing::Picture& picture) const {
  const auto [first, last] = byPictureHash_.equal_range(PictureHash(picture));
  // Equal hashes do not prove equal pictures, so the pixels decide.
  return std::any_of(first, last, [&](const auto& entry) {
    return drawing::Rasterise(frames_[entry.second]).pixels == picture.pixels;
  });
}

std::size_t IdleMenu::FewestDifferences(const drawing::Picture& picture) const {
  // This largest value is also the result when there are no frames or the first one differs in
  // size from `picture`.
  std::size_t fewest = std::numeric_limits<std::size_t>::max();
  for (const pc::Frame& frame : frames_) {
    const drawing::Picture drawn = drawing::Rasterise(frame);
    if (drawn.pixels.size() != picture.pixels.size()) return fewest;
    std::size_t differences = 0;
    for (std::size_t i = 0; i < drawn.pixels.size(); ++i) {
      differences += drawn.pixels[i] != picture.pixels[i];
    }
    fewest = std::min(fewest, differences);
  }
  return fewest;
}

}  // namespace window::testing
