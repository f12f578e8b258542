// A whole application on VGA (start-up, the Artist form, the report, the
// finish screen, the menu again, Exit) on the headless face, as the tests and
// the program fuzzer run it: the machine skipping the status reads of the
// retrace waits beside the same run reading every one. Run by hand through
// bench/run; exits 1 when the budget is broken.
#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <vector>

#include "bench/table.h"
#include "platform/headless/run.h"
#include "shell/program.h"
#include "tests/robustness/testing/whole_application.h"

namespace {

// Skipping must make the run at least this many times faster.
constexpr double kSpeedUpBudget = 10;

double MedianMs(const ApplicantKeys& applicant, bool skip, int runs) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    const auto result = headless::Run(applicant.keys(), [] { RunProgram(); },
                                      {.adapter = pc::Adapter::Vga, .skipStatusPolls = skip});
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());
    if (result.outcome != headless::Outcome::Exited)
      throw std::runtime_error("the run did not exit");
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

}  // namespace

int main() {
  const ApplicantKeys applicant = WholeApplication();
  const double skipping = MedianMs(applicant, true, 21);
  const double reading = MedianMs(applicant, false, 5);
  const bool met = skipping * kSpeedUpBudget <= reading;
  bench::Print({"whole VGA application, headless, median of 21", bench::Fixed(skipping, 2) + " ms",
                "<= 1/10 of reading every status",
                "every status read " + bench::Fixed(reading, 2) + " ms",
                bench::Fixed(skipping / reading, 3), bench::Verdict(met)});
  return met ? 0 : 1;
}
