/*
 * Plays a fixed script of keys through the whole program and cuts the recorded frames into named
 * scenes. Keys builds the script, a HeadlessFace wrapped in a FrameRecorder plays it, and
 * RecordSession finds the scene borders from the key moments and from the palette coming back
 * after a fade. It throws if the recording does not show what the scenes claim.
 */
#include "platform/headless/testing/session.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "platform/headless/headless_face.h"
#include "platform/headless/run.h"
#include "platform/headless/testing/frame_recorder.h"
#include "platform/pc/machine.h"
#include "platform/pc/timing.h"
#include "shell/program.h"

namespace headless::testing {

namespace {

using pc::timing::FrameAt;

using pc::timing::kMillisecond;
// The menu has long finished fading in by then.
constexpr std::uint64_t kMenuFromMs = 2'000;
constexpr std::uint64_t kChooseMs = 12'000;
// The form has faded in; the first nine fields are left empty.
constexpr std::uint64_t kSkipFieldsMs = 16'000;
constexpr int kFieldsBefore = 9;
constexpr std::uint64_t kTypeMs = 18'000;
// Ten keys a second, a quick typist.
constexpr std::uint64_t kKeyGapMs = 100;
constexpr std::string_view kAnswer =
    "Iceline BBS (Sysop), Northern Lights Art Guild, The Grid and Fade Runner";
// The scene name "typing 72" depends on this length.
static_assert(kAnswer.size() == 72);
constexpr int kAnswerRow = 12;  // the Artist form's second reference line
constexpr int kAnswerColumn = 5;

headless::Timeline Keys() {
  headless::Timeline keys;
  keys.At(kChooseMs).Enter();
  // At places the first Enter only; the gap spaces the rest, so the ninth comes at 16,800 ms. The
  // gap holds for the text too, whose last key falls at 18,000 + 71 * 100 = 25,100 ms.
  keys.At(kSkipFieldsMs).Gap(kKeyGapMs);
  for (int i = 0; i < kFieldsBefore; ++i) keys.Enter();
  keys.At(kTypeMs).Text(kAnswer);
  return keys;
}

std::uint64_t FrameOf(std::uint64_t milliseconds) {
  return FrameAt(milliseconds * kMillisecond);
}

// The first frame from `from` on that shows `dac` after one that did not.
std::uint64_t FadedInAfter(const std::vector<pc::Frame>& frames, std::uint64_t from,
                           const std::array<pc::DacEntry, 256>& dac) {
  // The starting frame may still show the palette looked for, so a match counts only after a
  // different one has been seen.
  bool dark = false;
  for (std::uint64_t n = from; n < frames.size(); ++n) {
    if (frames[n].dac != dac) {
      dark = true;
    } else if (dark) {
      return n;
    }
  }
  throw std::runtime_error("the recorded run never faded in");
}

// The view returned points into `text`, so it holds only until that string is changed or goes.
std::string_view TextAt(const pc::Frame& frame, int column, int row, std::size_t length,
                        std::string& text) {
  text.clear();
  for (std::size_t i = 0; i < length; ++i) {
    // Row 12, column 5 starts at byte (11 * 80 + 4) * 2 = 1768.
    text += static_cast<char>(
        frame.text[static_cast<std::size_t>(((row - 1) * pc::kColumns + column - 1) * 2) + 2 * i]);
  }
  return text;
}

}  // namespace

Recording RecordSession() {
  const headless::Timeline keys = Keys();
  headless::HeadlessFace clock(keys, 500);
  FrameRecorder recorder(clock);
  // The timeline given to Run is empty because the recorder takes the place of Run's own face, and
  // the keys come from `clock` behind it.
  headless::Run(
      headless::Timeline(),
      [&recorder] {
        pc::InstalledMachine().AttachFace(&recorder);
        RunProgram();
      },
      headless::Options{.trace = false});

  Recording recording{.frames = recorder.frames(), .answers = recorder.answers(), .scenes = {}};
  const auto& frames = recording.frames;
  const std::uint64_t lastKey = FrameAt(keys.keys().back().at);
  // The frame after the last key is read below and ends the last scene, so it must exist.
  if (frames.size() <= lastKey + 1) throw std::runtime_error("the recorded run ended early");
  const auto& menuDac = frames[FrameOf(kChooseMs)].dac;
  const std::uint64_t formShown = FadedInAfter(frames, FrameOf(kChooseMs), menuDac);
  std::string text;
  if (TextAt(frames[lastKey + 1], kAnswerColumn, kAnswerRow, kAnswer.size(), text) != kAnswer) {
    throw std::runtime_error("the recorded run did not type the answer into its field");
  }
  // Frames are recorded as they begin, so a key's effect can show in the next frame at the
  // earliest; hence the + 1.
  recording.scenes = {
      {"start-up", 0, FadedInAfter(frames, 0, menuDac)},
      {"menu 10 s", FrameOf(kMenuFromMs) + 1, FrameOf(kChooseMs)},
      {"screen change", FrameOf(kChooseMs) + 1, formShown},
      {"typing 72", FrameOf(kTypeMs) + 1, lastKey + 1},
  };
  return recording;
}

}  // namespace headless::testing
