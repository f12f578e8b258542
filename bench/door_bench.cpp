// Fifty callers of the telnet service at once over loopback, as
// systemd-socket-activate serves it: the memory each caller's process holds
// and how soon each caller's screen shows a key typed. Run by hand through
// bench/run; exits 1 when a budget is broken.
#include <dirent.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench/table.h"
#include "platform/door/testing/telnet_caller.h"
#include "platform/door/testing/telnet_service.h"
#include "platform/headless/scratch_directory.h"
#include "platform/pc/timing.h"

namespace {

using Clock = std::chrono::steady_clock;
using door::testing::TelnetCaller;
using std::chrono::milliseconds;

constexpr int kCallers = 50;
constexpr int kRounds = 20;
constexpr long kMostKibPerCaller = 8 * 1024;
constexpr milliseconds kLimit{60'000};
constexpr milliseconds kSettle{1'500};
constexpr double kFrameMs = static_cast<double>(pc::timing::FrameStart(1)) / 1e6;
constexpr int kKeys = 200;
// A key is shown as a program written with curses shows it.
constexpr double kKeyMedianBudgetMs = 1;
constexpr double kKeyP99BudgetMs = 3;
constexpr double kMostOverCurses = 1.5;
// Lit, whose form opens on the Real Name field.
constexpr std::string_view kChooseLit = "\x1b[B\x1b[B\x1b[B\r";

// A field's value in /proc/PID/status, in KiB.
long StatusKib(const std::string& pid, const std::string& field) {
  std::ifstream status("/proc/" + pid + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(field + ":")) return std::stol(line.substr(field.size() + 1));
  }
  return 0;
}

// The processes whose parent is `parent`.
std::vector<std::string> Children(pid_t parent) {
  std::vector<std::string> children;
  DIR* proc = opendir("/proc");
  while (dirent* entry = readdir(proc)) {
    const std::string pid = entry->d_name;
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    if (StatusKib(pid, "PPid") == parent) children.push_back(pid);
  }
  closedir(proc);
  return children;
}

// Reads every caller until `done` holds for each, or the time is up.
bool AllUntil(std::vector<std::unique_ptr<TelnetCaller>>& callers,
              const std::function<bool(const TelnetCaller&)>& done) {
  const auto end = Clock::now() + kLimit;
  for (;;) {
    std::vector<pollfd> fds;
    for (const auto& caller : callers)
      if (!done(*caller) && !caller->ended()) fds.push_back({caller->descriptor(), POLLIN, 0});
    if (fds.empty()) return true;
    if (Clock::now() >= end) return false;
    poll(fds.data(), fds.size(), 100);
    for (const auto& caller : callers)
      if (!done(*caller) && !caller->ended()) caller->Read(milliseconds(0));
  }
}

double Percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size())));
  return values[std::max<std::size_t>(rank, 1) - 1];
}

std::string Ms(double ms) {
  return bench::Fixed(ms, 2) + " ms";
}

// A caller typing `keys` letters at moments spread over the frame, each
// timed from its write to the arrival of the first byte sent after it: the
// update that shows it, since nothing else changes in a field while it
// waits. Two letters in turn, so that every key changes the field even once
// it is full.
std::vector<double> KeysToScreen(TelnetCaller& caller, int keys) {
  std::vector<double> ms;
  for (int i = 0; i < keys; ++i) {
    const auto typeAt = Clock::now() + milliseconds(20 + (i * 37) % 41);
    while (Clock::now() < typeAt) {
      caller.Read(std::chrono::duration_cast<milliseconds>(typeAt - Clock::now()));
    }
    const std::size_t before = caller.received();
    const auto sent = Clock::now();
    if (!caller.SendRaw(i % 2 == 0 ? "x" : "y")) throw std::runtime_error("the caller was cut off");
    while (caller.received() == before) {
      pollfd p{caller.descriptor(), POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(kLimit.count())) <= 0) {
        throw std::runtime_error("a key typed never showed");
      }
      const auto arrived = Clock::now();
      caller.Read(milliseconds(0));
      if (caller.received() != before) {
        ms.push_back(std::chrono::duration<double, std::milli>(arrived - sent).count());
      }
    }
  }
  return ms;
}

// One caller of the service, in the field whose label `label` is on the
// third row, typed at alone.
std::vector<double> OneCaller(const door::testing::TelnetService& service, std::string_view choose,
                              const std::string& label) {
  TelnetCaller caller(service.port(), milliseconds(10'000));
  if (!caller.connected() || !caller.SendRaw(choose)) {
    throw std::runtime_error("the caller could not connect");
  }
  const auto inField = [&label](const TelnetCaller& c) {
    return c.screen().RowText(2).find(label) != std::string::npos;
  };
  if (!caller.WaitUntil(inField, kLimit))
    throw std::runtime_error("the caller never reached the field");
  // The form goes on fading in after it can first be seen.
  const auto settled = Clock::now() + kSettle;
  while (Clock::now() < settled) caller.Read(milliseconds(10));
  return KeysToScreen(caller, kKeys);
}

// The median and the 99th percentile of one caller's keys to screen,
// beside the curses program's served alike where it is built.
bool ReportOneCaller(const std::vector<double>& ms,
                     const std::optional<std::vector<double>>& peer) {
  const std::string keys = std::to_string(ms.size()) + " keys, one caller";
  const double median = Percentile(ms, 0.5);
  const double p99 = Percentile(ms, 0.99);
  const std::optional<double> peerMedian =
      peer ? std::optional(Percentile(*peer, 0.5)) : std::nullopt;
  const std::optional<double> peerP99 =
      peer ? std::optional(Percentile(*peer, 0.99)) : std::nullopt;
  const bool medianMet =
      median <= kKeyMedianBudgetMs && (!peerMedian || median <= kMostOverCurses * *peerMedian);
  const bool p99Met = p99 <= kKeyP99BudgetMs;
  bench::Print({"key to screen over loopback, median of " + keys, Ms(median),
                "<= " + Ms(kKeyMedianBudgetMs) +
                    (peer ? ", <= " + bench::Fixed(kMostOverCurses, 1) + " x curses" : ""),
                peerMedian ? "curses " + Ms(*peerMedian) : "-",
                peerMedian ? bench::Fixed(median / *peerMedian, 3) : "-",
                bench::Verdict(medianMet)});
  bench::Print({"key to screen over loopback, 99th percentile of " + keys, Ms(p99),
                "<= " + Ms(kKeyP99BudgetMs), peerP99 ? "curses " + Ms(*peerP99) : "-",
                peerP99 ? bench::Fixed(p99 / *peerP99, 3) : "-", bench::Verdict(p99Met)});
  return medianMet && p99Met;
}

}  // namespace

int main() try {
  headless::ScratchDirectory reports;
  door::testing::TelnetService service(KESTRION_PROGRAM, reports.path());
  const std::vector<double> alone = OneCaller(service, kChooseLit, "Real Name");
  std::optional<std::vector<double>> peer;
#ifdef KESTRION_KEY_ECHO
  // The terminal a BBS client is: ANSI.SYS.
  door::testing::TelnetService peerService(std::vector<std::string>{KESTRION_KEY_ECHO, "ansi.sys"});
  peer = OneCaller(peerService, "", "Real Name:");
#endif
  bool pass = ReportOneCaller(alone, peer);

  std::vector<std::unique_ptr<TelnetCaller>> callers;
  for (int i = 0; i < kCallers; ++i) {
    callers.push_back(std::make_unique<TelnetCaller>(service.port(), milliseconds(10'000)));
    // Lit chosen: the callers wait in its first field.
    if (!callers.back()->connected() || !callers.back()->SendRaw(kChooseLit)) {
      std::fprintf(stderr, "bench_door: caller %d could not connect\n", i);
      return 1;
    }
  }
  const auto inForm = [](const TelnetCaller& c) {
    return c.screen().RowText(2).find("Real Name") != std::string::npos &&
           c.screen().cursorVisible();
  };
  if (!AllUntil(callers, inForm)) {
    std::fprintf(stderr, "bench_door: not every caller reached the form\n");
    return 1;
  }
  // The form goes on fading in after it can first be seen.
  const auto settled = Clock::now() + kSettle;
  AllUntil(callers, [&](const TelnetCaller&) { return Clock::now() >= settled; });

  // Each round a letter to every caller at once, each timed from its write
  // to the first byte of the frame that shows it.
  std::vector<double> latencies;
  for (int round = 0; round < kRounds; ++round) {
    std::vector<Clock::time_point> sent(callers.size());
    std::vector<std::size_t> before(callers.size());
    for (std::size_t i = 0; i < callers.size(); ++i) {
      before[i] = callers[i]->received();
      sent[i] = Clock::now();
      callers[i]->SendRaw("a");
    }
    std::vector<bool> seen(callers.size(), false);
    const auto end = Clock::now() + kLimit;
    while (std::count(seen.begin(), seen.end(), false) > 0 && Clock::now() < end) {
      std::vector<pollfd> fds;
      for (std::size_t i = 0; i < callers.size(); ++i)
        if (!seen[i]) fds.push_back({callers[i]->descriptor(), POLLIN, 0});
      poll(fds.data(), fds.size(), 100);
      const auto now = Clock::now();
      for (std::size_t i = 0; i < callers.size(); ++i) {
        if (seen[i]) continue;
        callers[i]->Read(milliseconds(0));
        if (callers[i]->received() == before[i]) continue;
        seen[i] = true;
        latencies.push_back(std::chrono::duration<double, std::milli>(now - sent[i]).count());
      }
    }
  }

  const std::vector<std::string> doors = Children(service.pid());
  long rss = 0, peak = 0;
  for (const std::string& pid : doors) {
    rss += StatusKib(pid, "VmRSS");
    peak = std::max(peak, StatusKib(pid, "VmHWM"));
  }
  const long perCaller = doors.empty() ? 0 : rss / static_cast<long>(doors.size());
  pass = pass && doors.size() == static_cast<std::size_t>(kCallers) &&
         latencies.size() == static_cast<std::size_t>(kCallers * kRounds);
  const bool memoryMet = perCaller <= kMostKibPerCaller;
  bench::Print({"resident per caller, " + std::to_string(doors.size()) + " telnet callers",
                std::to_string(perCaller) + " KiB", "<= 8 MiB",
                "most of one " + std::to_string(peak) + " KiB",
                bench::Fixed(static_cast<double>(perCaller) / static_cast<double>(peak), 3),
                bench::Verdict(memoryMet)});
  const double p99 = Percentile(latencies, 0.99);
  const double median = Percentile(latencies, 0.5);
  const bool latencyMet = p99 <= 2 * kFrameMs;
  const std::string keys = std::to_string(latencies.size()) + " keys, 50 callers";
  bench::Print({"key to screen over loopback, median of " + keys, Ms(median), "-",
                "frame " + Ms(kFrameMs), bench::Fixed(median / kFrameMs, 3), "-"});
  bench::Print({"key to screen over loopback, 99th percentile of " + keys, Ms(p99), "<= 2 frames",
                "frame " + Ms(kFrameMs), bench::Fixed(p99 / kFrameMs, 3),
                bench::Verdict(latencyMet)});
  pass = pass && memoryMet && latencyMet;
  return pass ? 0 : 1;
} catch (const std::exception& e) {
  std::fprintf(stderr, "bench_door: %s\n", e.what());
  return 1;
}
