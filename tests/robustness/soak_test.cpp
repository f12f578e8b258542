// A thousand applicants one after another in one run of the program, across
// all six divisions, with answers of every length the fields take: every
// report is what its applicant typed, a report of a name used again is the
// later one, and the program's memory stays flat from the first
// application to the last.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "divisions/divisions.h"
#include "platform/headless/run.h"
#include "shell/program.h"
#include "tests/robustness/testing/applicant_keys.h"
#include "tests/robustness/testing/heap_gauge.h"
#include "tests/robustness/testing/report_shape.h"

namespace {

using Files = std::map<std::string, std::string>;

// Letters, and characters that no file name takes, so that some names are
// used again by other applicants.
constexpr std::string_view kAbbreviationCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ:*?<|";

struct Soak {
  ApplicantKeys applicant;
  Files reports;  // the last report written under each name
  std::set<Division> divisions;
};

std::string RandomAnswer(std::mt19937& random, int width) {
  std::uniform_int_distribution<int> length(0, width);
  std::uniform_int_distribution<int> code(32, 125);
  std::string answer(static_cast<std::size_t>(length(random)), ' ');
  for (char& c : answer) c = static_cast<char>(code(random));
  return answer.erase(answer.find_last_not_of(' ') + 1);
}

Soak Applications(int count) {
  std::mt19937 random(1994);
  std::uniform_int_distribution<std::size_t> division(0, Divisions().size() - 1);
  std::uniform_int_distribution<std::size_t> character(0, kAbbreviationCharacters.size() - 1);
  Soak soak;
  for (int i = 0; i < count; ++i) {
    const Division d = Divisions()[division(random)].number;
    std::vector<std::string> answers;
    for (const Question& field : QuestionsOf(d))
      answers.push_back(RandomAnswer(random, field.width));
    answers[1] = {kAbbreviationCharacters[character(random)],
                  kAbbreviationCharacters[character(random)]};
    soak.applicant.Apply(d, answers);
    soak.reports[ExpectedReportName(soak.applicant.record())] =
        ExpectedReport(soak.applicant.record());
    soak.divisions.insert(d);
  }
  soak.applicant.Exit();
  return soak;
}

struct Memory {
  std::size_t peak;  // above what was held when the program started
  std::size_t left;  // still held when it ended
};

// The program's run over `keys`, measuring the heap between its start and
// its end. On a CGA, whose screens change without fades, a thousand
// applications take seconds rather than minutes.
headless::Result RunMeasured(const headless::Timeline& keys, Memory& memory) {
  std::size_t atStart = 0;
  struct Measure {
    std::size_t& atStart;
    Memory& memory;
    ~Measure() {
      const std::size_t inUse = HeapInUse();
      memory = {HeapPeak() - atStart, inUse > atStart ? inUse - atStart : 0};
    }
  };
  return headless::Run(keys,
                       [&] {
                         atStart = HeapInUse();
                         ResetHeapPeak();
                         const Measure measure{atStart, memory};
                         RunProgram();
                       },
                       {.adapter = pc::Adapter::Cga, .trace = false});
}

TEST(Soak, AThousandApplicationsInOneRun) {
  const Soak soak = Applications(1000);
  ASSERT_EQ(soak.divisions.size(), Divisions().size());
  Memory memory{};
  const auto run = RunMeasured(soak.applicant.keys(), memory);
  ASSERT_EQ(run.outcome, headless::Outcome::Exited);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.files.size(), soak.reports.size());
  for (const auto& [name, report] : soak.reports) {
    const auto written = run.files.find(name);
    ASSERT_NE(written, run.files.end()) << name;
    EXPECT_EQ(written->second, report) << name;
  }

  const Soak few = Applications(10);
  Memory reference{};
  RunMeasured(few.applicant.keys(), reference);
  // A few hundred bytes either way for the longest answers met so far; a
  // leak of even a few bytes an application would be thousands.
  constexpr std::size_t kSlack = 1024;
  EXPECT_LE(memory.peak, reference.peak + kSlack) << "the heap grows with the applications";
  EXPECT_LE(memory.left, reference.left + kSlack) << "each application leaves memory behind";
}

}  // namespace
