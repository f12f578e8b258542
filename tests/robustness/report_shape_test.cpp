/*
 * Checks the report checker from both sides. Hand-written reports, and those ExpectedReport builds
 * from empty records, must give an empty list of problems, so the checker is not too strict. A
 * good report spoiled in one way, or paired with the wrong name, must give the matching problem
 * first, so it is not too lax. The name travels with the bytes throughout, because ReportProblems
 * judges the two together.
 */
#include "tests/robustness/testing/report_shape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "output/testing/report_text.h"

namespace {

struct Fixture {
  std::string file;
  std::string name;
};

const std::vector<Fixture> kFixtures = {
    {"artist-empty.txt", "-ART.APP"}, {"artist.txt", "JQ-ART.APP"},
    {"coders.txt", "JQ-CODE.APP"},    {"music.txt", "JQ-MUSIC.APP"},
    {"lit.txt", "JQ-LIT.APP"},        {"distribution.txt", "JQ-DISTR.APP"},
    {"courier.txt", "JQ-COUR.APP"},
};

TEST(ReportShape, TheHandWrittenReportsAreWellFormed) {
  for (const Fixture& fixture : kFixtures) {
    // Comparing with an empty list, rather than asking whether it is empty, makes a failure print
    // the problems found.
    EXPECT_EQ(ReportProblems(fixture.name, ReportFixture(fixture.file)), std::vector<std::string>{})
        << fixture.file;
  }
}

TEST(ReportShape, AnEmptyRecordGivesTheDivisionsLineCount) {
  const std::vector<std::pair<Division, int>> counts = {
      {Artist, 31}, {Coders, 32}, {Music, 32}, {Lit, 31}, {Distribution, 34}, {Courier, 34}};
  for (const auto& [division, lines] : counts) {
    ApplicationRecord record;
    record.Division = division;
    const std::string report = ExpectedReport(record);
    // Counting LF counts the last line too, as it also ends in CR LF.
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), lines) << division;
    EXPECT_EQ(ReportProblems(ExpectedReportName(record), report), std::vector<std::string>{});
  }
  // Left with its default division, the record must report as an Artist, byte for byte.
  ApplicationRecord artist;
  EXPECT_EQ(ExpectedReport(artist), ReportFixture("artist-empty.txt"));
}

TEST(ReportShape, NamesTheAbbreviationWithUnsafeCharactersReplaced) {
  ApplicationRecord record;
  record.Division = Music;
  record.Abbreviation = "A:";
  EXPECT_EQ(ExpectedReportName(record), "A_-MUSIC.APP");
}

// Changes the first match only. If `from` is not there, find gives npos and replace throws
// std::out_of_range, so a case that no longer fits the fixture fails instead of passing the report
// on undamaged.
std::string Replaced(std::string bytes, const std::string& from, const std::string& to) {
  bytes.replace(bytes.find(from), from.size(), to);
  return bytes;
}

struct Damage {
  const char* what;
  std::string name;
  std::function<std::string(std::string)> damage;
  std::string problem;  // the start of the problem reported
};

TEST(ReportShape, EveryDamageIsFound) {
  const std::vector<Damage> cases = {
      {"a bare LF", "JQ-ART.APP", [](std::string r) { return Replaced(r, "JQ\r\n", "JQ\n"); },
       "a bare CR or LF"},
      {"no CR LF at the end", "JQ-ART.APP", [](std::string r) { return r.substr(0, r.size() - 2); },
       "the last line does not end"},
      {"a line missing", "JQ-ART.APP", [](std::string r) { return Replaced(r, "Cy Cole\r\n", ""); },
       "30 lines, not 31"},
      {"an answer beyond its capacity", "JQ-ART.APP",
       [](std::string r) {
         return Replaced(r, "Real Name: Jane Q. Public", "Real Name: " + std::string(73, 'x'));
       },
       "line 4: an answer beyond its capacity"},
      {"a third abbreviation character", "JQ-ART.APP",
       [](std::string r) { return Replaced(r, "Abbreviation: JQ", "Abbreviation: JQX"); },
       "line 5: an answer beyond its capacity"},
      {"trailing blanks", "JQ-ART.APP",
       [](std::string r) { return Replaced(r, "Pixel Witch", "Pixel Witch  "); },
       "line 6: trailing blanks"},
      {"a character no field takes", "JQ-ART.APP",
       [](std::string r) { return Replaced(r, "Cy Cole", "Cy~Cole"); },
       "line 15: a character the field does not accept"},
      {"a label changed", "JQ-ART.APP",
       [](std::string r) { return Replaced(r, "Handle: ", "Handel: "); }, "line 6: not its label"},
      {"a heading changed", "JQ-ART.APP",
       [](std::string r) { return Replaced(r, "Artist Information", "Artist  Information"); },
       "line 19: not the fixed text"},
      {"another abbreviation in the name", "XY-ART.APP", [](std::string r) { return r; },
       "the name does not match"},
      {"an unsafe name", "J:-ART.APP",
       [](std::string r) { return Replaced(r, "Abbreviation: JQ", "Abbreviation: J:"); },
       "an unsafe name"},
      {"a temporary file", "KES00000.$$$", [](std::string r) { return r; }, "not a report's name"},
  };
  const std::string report = ReportFixture("artist.txt");
  for (const Damage& c : cases) {
    // Each damage works on its own copy of the same Artist report; cases that return it unchanged
    // spoil only the name.
    const auto problems = ReportProblems(c.name, c.damage(report));
    ASSERT_FALSE(problems.empty()) << c.what;
    // One damage may bring further problems, as a missing line shifts those below it, so just the
    // first is compared, and only by its beginning.
    EXPECT_TRUE(problems.front().starts_with(c.problem)) << c.what << ": " << problems.front();
  }
}

}  // namespace
