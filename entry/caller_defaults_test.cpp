#include "entry/caller_defaults.h"

#include <gtest/gtest.h>

#include <string>

#include "divisions/application_record.h"
#include "divisions/divisions.h"
#include "platform/headless/run.h"
#include "shell/division_run.h"

namespace {

using headless::Timeline;

// The line of `report` that begins with `label`, without the label.
std::string ReportLine(const std::string& report, const std::string& label) {
  const std::size_t start = report.find("\r\n" + label);
  if (start == std::string::npos) return "<no line " + label + ">";
  const std::size_t from = start + 2 + label.size();
  return report.substr(from, report.find("\r\n", from) - from);
}

// The Lit form in a run that is first offered the caller's name and handle.
headless::Result LitForm(const Timeline& keys, const std::string& realName,
                         const std::string& handle) {
  return headless::Run(keys, [&] {
    OfferCallerDefaults(realName, handle);
    RunDivision(Lit);
  });
}

Timeline EnterOnEveryField() {
  Timeline keys;
  for (std::size_t i = 0; i < QuestionsOf(Lit).size(); ++i) keys.Enter();
  return keys;
}

TEST(CallerDefaults, EnterKeepsTheOfferedNameAndHandle) {
  const auto run = LitForm(EnterOnEveryField(), "Jane Q. Public", "Pixel Witch");
  const std::string& report = run.files.at("-LIT.APP");
  EXPECT_EQ(ReportLine(report, "Real Name: "), "Jane Q. Public");
  EXPECT_EQ(ReportLine(report, "Handle: "), "Pixel Witch");
  EXPECT_EQ(ReportLine(report, "Street Address: "), "") << "other fields start empty";
}

TEST(CallerDefaults, TheFieldsShowTheOfferedTextWhenMet) {
  Timeline keys;
  keys.Enter();  // Real Name kept; the run ends waiting in the abbreviation
  const auto run = LitForm(keys, "Jane Q. Public", "Pixel Witch");
  EXPECT_EQ(headless::RowText(run.screen, 3).substr(15, 40),
            "Jane Q. Public                          ");
  EXPECT_EQ(headless::RowText(run.screen, 4).find("Pixel"), std::string::npos)
      << "the handle is drawn only when its field is met";
}

TEST(CallerDefaults, TypingReplacesAndEditingKeepsTheRest) {
  Timeline keys;
  keys.Text("Joan Doe").Enter();           // typed: the name is replaced
  keys.Enter();                            // abbreviation
  keys.Right().Right().Text("X").Enter();  // cursor-right keeps the handle for editing
  for (std::size_t i = 3; i < QuestionsOf(Lit).size(); ++i) keys.Enter();
  const auto run = LitForm(keys, "Jane Q. Public", "Pixel Witch");
  const std::string& report = run.files.at("-LIT.APP");
  EXPECT_EQ(ReportLine(report, "Real Name: "), "Joan Doe");
  EXPECT_EQ(ReportLine(report, "Handle: "), "PiXel Witch");
}

TEST(CallerDefaults, OfferedTextIsCutToTheFieldAndToCharactersItTakes) {
  struct Case {
    std::string offered;
    std::string kept;
  };
  const Case cases[] = {
      {std::string(50, 'n'), std::string(40, 'n')},  // Real Name is 40 cells wide
      {"Ren\x1b[2Je\x82", "Ren[2Je"},                // controls and codes past 125 left out
      {"  Lead blanks  ", "  Lead blanks"},
      {"~~~", ""},  // nothing it takes: the field starts empty
  };
  for (const Case& c : cases) {
    const auto run = LitForm(EnterOnEveryField(), c.offered, "");
    EXPECT_EQ(ReportLine(run.files.at("-LIT.APP"), "Real Name: "), c.kept) << c.offered;
  }
}

}  // namespace
