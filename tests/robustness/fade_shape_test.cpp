/*
 * Records one whole application through the headless platform and hands its trace to FadeProblems,
 * which must find nothing in it. The same trace is then damaged in one place at a time, or cut
 * short, to show that the check does notice.
 */
#include "tests/robustness/testing/fade_shape.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/headless/run.h"
#include "platform/pc/timing.h"
#include "shell/program.h"
#include "tests/robustness/testing/whole_application.h"

namespace {

using Kind = pc::TraceEvent::Kind;

// Runs from the start-up to the exit, so the trace holds the fades of both directions.
pc::Trace WholeApplicationTrace(pc::Adapter adapter) {
  return headless::Run(WholeApplication().keys(), [] { RunProgram(); }, {.adapter = adapter}).trace;
}

// The index of the first event of the n-th fade step (DAC write) of a trace.
std::size_t StepIndex(const pc::Trace& trace, std::size_t n) {
  for (std::size_t i = 0; i + 1 < trace.size(); ++i) {
    // The count goes down only when the three tests before it hold, so other events do not use it
    // up. 768 bytes are 256 colours of 3 bytes, and the pause after the write tells a step from
    // the start-up black-out.
    if (trace[i].kind == Kind::DacWrite && trace[i].bytes.size() == 768 &&
        trace[i + 1].kind == Kind::Pause && n-- == 0) {
      return i;
    }
  }
  throw std::out_of_range("no such fade step");
}

TEST(FadeShape, EveryFadeOfAWholeApplicationIsWellFormed) {
  for (const pc::Adapter adapter : {pc::Adapter::Vga, pc::Adapter::Ega}) {
    const pc::Trace trace = WholeApplicationTrace(adapter);
    EXPECT_EQ(FadeProblems(trace, false), std::vector<std::string>{}) << pc::AdapterName(adapter);
    // Start-up, two screen changes to the form and back, and the exit.
    EXPECT_NO_THROW(StepIndex(trace, 64 * 5 - 1)) << pc::AdapterName(adapter);
  }
}

TEST(FadeShape, ABrokenFadeIsFound) {
  struct Case {
    std::string name;
    std::function<void(pc::Trace&)> breakIt;
  };
  // Steps 3, 10, 20 and 63 lie in the first fade, step 70 in the second, which runs from 64 to
  // 127.
  const std::vector<Case> cases = {
      {"a step left out",
       [](pc::Trace& t) {
         // Two events go, the write and its pause, so that the rest still alternates.
         const auto at = t.begin() + static_cast<std::ptrdiff_t>(StepIndex(t, 10));
         t.erase(at, at + 2);
       }},
      {"a byte off its level", [](pc::Trace& t) { t[StepIndex(t, 70)].bytes[300] ^= 1; }},
      {"two steps swapped",
       [](pc::Trace& t) { std::swap(t[StepIndex(t, 3)].bytes, t[StepIndex(t, 4)].bytes); }},
      {"a step a frame late",
       [](pc::Trace& t) { t[StepIndex(t, 20)].at += pc::timing::FrameStart(1); }},
      {"a fade that stops short of full",
       [](pc::Trace& t) {
         const std::size_t last = StepIndex(t, 63);
         t[last].bytes = t[StepIndex(t, 62)].bytes;
       }},
  };
  const pc::Trace whole = WholeApplicationTrace(pc::Adapter::Vga);
  for (const Case& c : cases) {
    // A fresh copy for each case keeps one damage from hiding another.
    pc::Trace trace = whole;
    c.breakIt(trace);
    EXPECT_NE(FadeProblems(trace, false), std::vector<std::string>{}) << c.name;
  }
}

TEST(FadeShape, AFadeCutByTheEndOfTheRunPassesOnlyWhenTheRunWasStopped) {
  const pc::Trace whole = WholeApplicationTrace(pc::Adapter::Vga);
  // Step 100 is in the middle of the second fade. The first cut ends just before its write, the
  // second between the write and its pause.
  for (const std::size_t kept : {StepIndex(whole, 100), StepIndex(whole, 100) + 1}) {
    const pc::Trace cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(kept));
    EXPECT_EQ(FadeProblems(cut, true), std::vector<std::string>{}) << kept;
    EXPECT_NE(FadeProblems(cut, false), std::vector<std::string>{}) << kept;
  }
}

}  // namespace
