/*
 * Replays the program's output into a terminal model, one sent frame at a time, and after each
 * frame scans every cell for the brightest colour component, which LevelOfComponent turns into a
 * fade level. One model serves all the frames, so cells a frame leaves alone still count with what
 * they showed before.
 */
#include "bench/screen_levels.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

#include "bench/sent_frames.h"
#include "platform/pc/frame.h"
#include "platform/terminal/testing/terminal_model.h"

namespace bench {

namespace {

// The brightest component of a colour the model keeps as the SGR
// parameters that set it ("38;2;R;G;B"); none for other colours.
std::optional<int> Brightest(std::string_view parameters) {
  // "38;2;10;200;30" fills all five and gives 200; "38;5;12" runs out at the fourth number and
  // gives none.
  int numbers[5] = {};
  for (int& n : numbers) {
    const auto [end, error] =
        std::from_chars(parameters.data(), parameters.data() + parameters.size(), n);
    if (error != std::errc{}) return std::nullopt;
    parameters.remove_prefix(static_cast<std::size_t>(end - parameters.data()));
    if (!parameters.empty()) parameters.remove_prefix(1);
  }
  if (numbers[1] != 2) return std::nullopt;
  return std::max({numbers[2], numbers[3], numbers[4]});
}

std::optional<int> BrightestOnScreen(const terminal::TerminalModel& model) {
  std::optional<int> brightest;
  const auto take = [&brightest](std::optional<int> component) {
    // A colour without a component changes nothing, so the result stays empty until some cell has
    // one.
    if (component) brightest = std::max(brightest.value_or(0), *component);
  };
  for (int row = 0; row < pc::kRows; ++row) {
    for (int column = 0; column < pc::kColumns; ++column) {
      const terminal::TerminalModel::Cell& cell = model.At(column, row);
      take(Brightest(cell.background));
      if (cell.glyph != " ") take(Brightest(cell.foreground));
    }
  }
  return brightest;
}

}  // namespace

std::vector<FadeStep> ScreenLevels(const PtyProgram& program) {
  terminal::TerminalModel model(pc::kColumns, pc::kRows);
  const std::string_view output = program.output();
  std::size_t fed = 0;
  std::vector<FadeStep> steps;
  for (const SentFrame& frame : SentFrames(program, 0)) {
    const std::size_t end = frame.offset + frame.bytes.size();
    // Feeds from the end of the last frame, not the start of this one, so the bytes between frames
    // reach the model too.
    model.Feed(output.substr(fed, end - fed));
    fed = end;
    const std::optional<int> component = BrightestOnScreen(model);
    const std::optional<int> level = component ? LevelOfComponent(*component) : std::nullopt;
    if (level) steps.push_back({frame.at, *level});
  }
  return steps;
}

}  // namespace bench
