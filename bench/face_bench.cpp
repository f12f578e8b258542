// Timing and memory of the kestrion program in real time: idle cost, fades
// on time, key to screen, start and size, in the terminal face and, where
// it is built, the window face. Run by hand through bench/run; exits 1 when
// a budget is broken.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bench/fade_check.h"
#include "bench/table.h"
#include "bench/terminal_figures.h"
#ifdef KESTRION_BENCH_WINDOW
#include "bench/window_figures.h"
#endif

namespace {

constexpr double kTerminalIdleBudget = 0.01;  // of one core
constexpr double kWindowIdleBudget = 0.015;
constexpr double kFadeTolerance = 0.05;
// The table rows for start and peak memory spell their budgets out as text, so a change to this
// value or to kTerminalPeakBudgetKib must be made there too.
constexpr double kStartBudgetMs = 20;
constexpr long kTerminalPeakBudgetKib = 8 * 1024;
constexpr int kKeys = 200;
// A key is shown as a program written with curses shows it.
constexpr double kKeyMedianBudgetMs = 1;
// Of 200 keys the 99th percentile is the 198th fastest, so two keys may be slower without breaking
// this.
constexpr double kKeyP99BudgetMs = 3;
constexpr double kMostOverCurses = 1.5;
constexpr int kStarts = 15;

// Shared by all rows: Report can only turn it false, and main makes the exit code from it.
bool pass = true;

// Callers leave the result column empty and it is filled in here. Without a value in `met` the row
// is for information: it prints "-" and cannot fail the run.
void Report(bench::Row row, std::optional<bool> met) {
  row.result = met ? bench::Verdict(*met) : "-";
  pass = pass && met.value_or(true);
  bench::Print(row);
}

// Takes a fraction, so 0.01 of a core is shown as 1 per cent.
std::string Percent(double share) {
  return bench::Fixed(share * 100, 2) + " %";
}
std::string Ms(double ms) {
  return bench::Fixed(ms, 2) + " ms";
}
std::string Kib(long kib) {
  return std::to_string(kib) + " KiB";
}
// Below 1 the value is smaller than the one it is set beside.
std::string Ratio(double value, double peer) {
  return bench::Fixed(value / peer, 3);
}

// The row passes only if the duration is within the tolerance on either side and no step was lost
// or doubled. A ratio of 1.04 passes, 1.06 fails. A fade TimeFade could not time has 0 seconds, a
// ratio of 0, and fails as well.
void ReportFade(const std::string& figure, const bench::FadeTiming& fade, int frames) {
  const double nominal = frames * bench::kFrameSeconds;
  const std::string value = bench::Fixed(fade.seconds, 3) + " s, " + std::to_string(fade.shown) +
                            " steps, " + std::to_string(fade.lost) + " lost, " +
                            std::to_string(fade.doubled) + " doubled";
  Report({figure, value, "within 5 %, no step lost or doubled",
          std::to_string(frames) + " frames " + bench::Fixed(nominal, 3) + " s",
          Ratio(fade.seconds, nominal), ""},
         std::abs(fade.seconds / nominal - 1) <= kFadeTolerance && fade.lost == 0 &&
             fade.doubled == 0);
}

// The other face's share is printed for comparison only; the verdict rests on the budget alone.
void ReportIdle(const std::string& face, double share, double budget, const std::string& peerFace,
                std::optional<double> peer) {
  Report({"idle CPU, " + face + " face, menu 10 s", Percent(share),
          "<= " + bench::Fixed(budget * 100, 1) + " % of a core",
          peer ? peerFace + " face " + Percent(*peer) : "-", peer ? Ratio(share, *peer) : "-", ""},
         share <= budget);
}

// Nearest rank: the result is a value that was measured, never one between two. For 200 values,
// 0.5 gives rank 100 and so index 99, and 0.99 gives index 197. The lower bound of 1 keeps p = 0
// on the first value. `values` must not be empty; it is a copy, so sorting leaves the caller's
// order alone.
double Percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size())));
  return values[std::max<std::size_t>(rank, 1) - 1];
}

// The median and the 99th percentile of keys to screen, beside the curses
// program's where it is built.
void ReportKeyToScreen(const std::string& figure, const std::vector<double>& ms,
                       const std::optional<std::vector<double>>& peer) {
  const std::string keys = std::to_string(ms.size()) + " keys";
  const double median = Percentile(ms, 0.5);
  const double p99 = Percentile(ms, 0.99);
  // Without the curses program only the absolute budgets apply.
  if (!peer) {
    Report(
        {figure + ", median of " + keys, Ms(median), "<= " + Ms(kKeyMedianBudgetMs), "-", "-", ""},
        median <= kKeyMedianBudgetMs);
    Report({figure + ", 99th percentile of " + keys, Ms(p99), "<= " + Ms(kKeyP99BudgetMs), "-", "-",
            ""},
           p99 <= kKeyP99BudgetMs);
    return;
  }
  const double peerMedian = Percentile(*peer, 0.5);
  const double peerP99 = Percentile(*peer, 0.99);
  // The median has to meet both limits, so the tighter one decides: a curses median of 0.4 ms sets
  // the limit at 0.6 ms, one of 0.8 ms leaves it at 1 ms. The 99th percentile below has no limit
  // relative to curses.
  Report({figure + ", median of " + keys, Ms(median),
          "<= " + Ms(kKeyMedianBudgetMs) + ", <= " + bench::Fixed(kMostOverCurses, 1) + " x curses",
          "curses " + Ms(peerMedian), Ratio(median, peerMedian), ""},
         median <= kKeyMedianBudgetMs && median <= kMostOverCurses * peerMedian);
  Report({figure + ", 99th percentile of " + keys, Ms(p99), "<= " + Ms(kKeyP99BudgetMs),
          "curses " + Ms(peerP99), Ratio(p99, peerP99), ""},
         p99 <= kKeyP99BudgetMs);
}

void Measure(const std::filesystem::path& program) {
  // The runs come before the first row because each idle row shows the other face's share beside
  // its own.
  const bench::TerminalRun terminal = bench::RunTerminalFace(program, kKeys);
  std::optional<std::vector<double>> cursesPeer;
#ifdef KESTRION_KEY_ECHO
  cursesPeer = bench::RunCursesPeer(KESTRION_KEY_ECHO, kKeys);
#endif
  // These stay empty in a build without the window face, and the rows then print "-" for it.
  std::optional<double> windowIdle;
  std::optional<long> windowPeak;
#ifdef KESTRION_BENCH_WINDOW
  const bench::WindowRun window = bench::RunWindowFace(program);
  windowIdle = window.idleCpuShare;
  windowPeak = bench::WindowPeakMemory(program);
#endif

  ReportIdle("terminal", terminal.idleCpuShare, kTerminalIdleBudget, "window", windowIdle);
#ifdef KESTRION_BENCH_WINDOW
  ReportIdle("window", window.idleCpuShare, kWindowIdleBudget, "terminal", terminal.idleCpuShare);
#endif
  // The frame counts must fit the schedules: 64 for a fade in, 128 for a fade out, the mode reset
  // and a fade in.
  ReportFade("start-up fade, terminal face", terminal.startUpFade, 64);
  ReportFade("screen change, terminal face", terminal.screenChange, 128);
#ifdef KESTRION_BENCH_WINDOW
  ReportFade("start-up fade, window face", window.startUpFade, 64);
  ReportFade("screen change, window face", window.screenChange, 128);
#endif

  ReportKeyToScreen("key to screen over a pty", terminal.keyToScreenMs, cursesPeer);

  // The time of --version is a reference for the ratio; only the first frame is held to a budget.
  const bench::StartTimes start = bench::TimeStarts(program, kStarts);
  Report({"start to first frame, median of " + std::to_string(kStarts), Ms(start.firstFrameMs),
          "<= 20 ms", "--version " + Ms(start.versionMs),
          Ratio(start.firstFrameMs, start.versionMs), ""},
         start.firstFrameMs <= kStartBudgetMs);

  const long terminalPeak = bench::PeakMemory(program);
  Report({"peak resident, terminal face, whole application", Kib(terminalPeak), "<= 8 MiB",
          windowPeak ? "window face " + Kib(*windowPeak) : "-",
          windowPeak ? Ratio(static_cast<double>(terminalPeak), static_cast<double>(*windowPeak))
                     : "-",
          ""},
         terminalPeak <= kTerminalPeakBudgetKib);
  // No budget is set for the window face's memory, hence the nullopt.
  if (windowPeak) {
    Report({"peak resident, window face, whole application", Kib(*windowPeak), "-",
            "terminal face " + Kib(terminalPeak),
            Ratio(static_cast<double>(*windowPeak), static_cast<double>(terminalPeak)), ""},
           std::nullopt);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The program built beside this benchmark, or the one named.
  const std::filesystem::path program =
      std::filesystem::absolute(argc > 1 ? argv[1] : KESTRION_PROGRAM);
  try {
    Measure(program);
  } catch (const std::exception& e) {
    // A measurement that throws ends the run with 1, whatever the rows already printed say.
    std::fprintf(stderr, "bench_faces: %s\n", e.what());
    return 1;
  }
  return pass ? 0 : 1;
}
