// Timing and memory of the kestrion program in real time: idle cost, fades
// on time, key to screen, start and size. Run by hand through bench/run;
// exits 1 when a budget is broken.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "bench/fade_check.h"
#include "bench/table.h"
#include "bench/terminal_figures.h"

namespace {

constexpr double kTerminalIdleBudget = 0.01;  // of one core
constexpr double kFadeTolerance = 0.05;
constexpr double kStartBudgetMs = 20;
constexpr double kTerminalPeakBudgetKib = 8 * 1024;
constexpr int kKeys = 200;
constexpr int kStarts = 15;

bool pass = true;

void Report(bench::Row row, bool met) {
  row.result = bench::Verdict(met);
  pass = pass && met;
  bench::Print(row);
}

std::string Percent(double share) {
  return bench::Fixed(share * 100, 2) + " %";
}
std::string Ms(double ms) {
  return bench::Fixed(ms, 2) + " ms";
}

void ReportFade(const std::string& figure, const bench::FadeTiming& fade, int frames) {
  const double nominal = frames * bench::kFrameSeconds;
  const double ratio = fade.seconds / nominal;
  const std::string value = bench::Fixed(fade.seconds, 3) + " s, " + std::to_string(fade.shown) +
                            " steps, " + std::to_string(fade.lost) + " lost, " +
                            std::to_string(fade.doubled) + " doubled";
  Report({figure, value, "within 5 %, no step lost or doubled",
          std::to_string(frames) + " frames " + bench::Fixed(nominal, 3) + " s",
          bench::Fixed(ratio, 3), ""},
         std::abs(ratio - 1) <= kFadeTolerance && fade.lost == 0 && fade.doubled == 0);
}

double Percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size())));
  return values[std::max<std::size_t>(rank, 1) - 1];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s KESTRION\n", argv[0]);
    return 2;
  }
  const std::filesystem::path program = std::filesystem::absolute(argv[1]);
  try {
    const bench::TerminalRun terminal = bench::RunTerminalFace(program, kKeys);
    Report({"idle CPU, terminal face", Percent(terminal.idleCpuShare), "<= 1 %", "one core",
            bench::Fixed(terminal.idleCpuShare, 4), ""},
           terminal.idleCpuShare <= kTerminalIdleBudget);
    ReportFade("start-up fade, terminal face", terminal.startUpFade, 64);
    ReportFade("screen change, terminal face", terminal.screenChange, 128);

    const double frameMs = bench::kFrameSeconds * 1000;
    const double median = Percentile(terminal.keyToScreenMs, 0.5);
    const double p99 = Percentile(terminal.keyToScreenMs, 0.99);
    const std::string keys = " (" + std::to_string(terminal.keyToScreenMs.size()) + " keys)";
    Report({"key to screen, median" + keys, Ms(median), "<= 1 frame", "frame " + Ms(frameMs),
            bench::Fixed(median / frameMs, 3), ""},
           median <= frameMs);
    Report({"key to screen, 99th percentile" + keys, Ms(p99), "<= 2 frames", "frame " + Ms(frameMs),
            bench::Fixed(p99 / frameMs, 3), ""},
           p99 <= 2 * frameMs);

    const bench::StartTimes start = bench::TimeStarts(program, kStarts);
    Report({"start to first frame, median of " + std::to_string(kStarts), Ms(start.firstFrameMs),
            "<= 20 ms", "--version " + Ms(start.versionMs),
            bench::Fixed(start.firstFrameMs / start.versionMs, 2), ""},
           start.firstFrameMs <= kStartBudgetMs);

    const long peakKib = bench::PeakMemory(program);
    Report({"peak resident, terminal face, whole application", std::to_string(peakKib) + " KiB",
            "<= 8 MiB", "8 MiB",
            bench::Fixed(static_cast<double>(peakKib) / kTerminalPeakBudgetKib, 3), ""},
           static_cast<double>(peakKib) <= kTerminalPeakBudgetKib);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_faces: %s\n", e.what());
    return 1;
  }
  return pass ? 0 : 1;
}
