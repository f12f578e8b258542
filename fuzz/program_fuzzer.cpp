// The whole program on the headless face, from any key timeline: the run
// always ends, by the menu's Exit (status 1), by Ctrl-Break (status 255) or
// waiting for more keys having read every key it was given; every file it
// leaves is a well formed report; and on EGA and VGA every fade has its 64
// steps, one a frame, from zero to full level or from full to zero.
//
// Input: a byte choosing the adapter (0 VGA, 1 EGA, 2 CGA, 3 MDA, the rest likewise modulo 4), then
// the keys: 0 and an extended code; 1 and a pause (in units of 8 ms) before the next key; 2
// Ctrl-Break; any other byte that character code.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/run_directory.h"
#include "platform/headless/run.h"
#include "shell/program.h"
#include "tests/robustness/testing/fade_shape.h"
#include "tests/robustness/testing/report_shape.h"

namespace {

constexpr pc::Adapter kAdapters[] = {pc::Adapter::Vga, pc::Adapter::Ega, pc::Adapter::Cga,
                                     pc::Adapter::Mda};
constexpr std::uint64_t kPauseUnitMs = 8;
// Longer than the program ever goes without reading a key it has been
// given: two screen changes in a row (closing screen to menu, menu to form)
// take some 5 s of fades on EGA and VGA.
constexpr std::uint64_t kIdleLimitMs = 15'000;

headless::Timeline KeysOf(std::span<const std::uint8_t> codes, std::size_t& typed) {
  headless::Timeline keys;
  typed = 0;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    switch (codes[i]) {
      case 0:
        if (i + 1 < codes.size()) {
          keys.Extended(codes[++i]);
          ++typed;
        }
        break;
      case 1:
        if (i + 1 < codes.size()) keys.After(codes[++i] * kPauseUnitMs);
        break;
      case 2:
        keys.CtrlBreak();
        break;
      default:
        keys.Key(codes[i]);
        ++typed;
        break;
    }
  }
  return keys;
}

std::size_t KeysRead(const pc::Trace& trace) {
  return static_cast<std::size_t>(std::count_if(trace.begin(), trace.end(), [](const auto& event) {
    return event.kind == pc::TraceEvent::Kind::KeyRead;
  }));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  std::size_t typed = 0;
  const headless::Timeline keys = KeysOf(std::span(data + 1, size - 1), typed);
  const auto run = headless::Run(keys, [] { RunProgram(); },
                                 {.adapter = kAdapters[data[0] % std::size(kAdapters)],
                                  .idleLimitMs = kIdleLimitMs,
                                  .endAtKeyCheck = true,
                                  .directory = RunDirectory()});
  ClearRunDirectory();

  switch (run.outcome) {
    case headless::Outcome::Exited:
      Require(run.status == 1 || run.status == 255, "only Exit and Ctrl-Break end the program");
      break;
    case headless::Outcome::OutOfKeys:
      Require(KeysRead(run.trace) == typed, "waiting for more, having read every key");
      break;
    case headless::Outcome::Returned:
      Require(false, "the program never returns");
  }
  for (const auto& [name, bytes] : run.files) {
    RequireNone(ReportProblems(name, bytes), "every file is a well formed report");
  }
  RequireNone(FadeProblems(run.trace, run.outcome == headless::Outcome::OutOfKeys),
              "every fade has 64 steps from zero to full or from full to zero");
  return 0;
}
