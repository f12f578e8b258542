#include "hq/council/pages.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "hq/council/council_files.h"

namespace hq {
namespace {

constexpr const char* kMarkup = "<i x=\"1\" y='2'>&amp;</i>";
constexpr const char* kEscaped = "&lt;i x=&quot;1&quot; y=&apos;2&apos;&gt;&amp;amp;&lt;/i&gt;";

Summary MarkedSummary() {
  Summary summary;
  summary.id = 7;
  summary.division = 1;
  summary.received = kMarkup;
  summary.origin = {"door", kMarkup};
  summary.name = kMarkup;
  summary.handle = kMarkup;
  summary.reportName = kMarkup;
  summary.packetName = kMarkup;
  summary.works = 2;
  return summary;
}

Stored MarkedApplication() {
  Stored stored;
  stored.summary = MarkedSummary();
  return stored;
}

// Every text of every page that comes from outside, made of markup: the
// page shows it escaped wherever it stands, and no markup of its own.
TEST(Pages, EscapeEveryValueWhereverItStands) {
  ListView list{kMarkup, kMarkup, {}, {{1, 1}}, {MarkedSummary()}, 7};
  list.filter.search = kMarkup;
  ApplicationView application{kMarkup, kMarkup, MarkedApplication(), {}, kMarkup, {}, {}, 2, {}};
  application.read.answers.push_back({"Answer1", kMarkup, kMarkup, kMarkup});
  application.log.push_back({kMarkup, kMarkup, kMarkup, kMarkup});
  application.votes.push_back({kMarkup, Status::Hold, kMarkup});
  application.stored.message = kMarkup;
  const struct {
    const char* what;
    std::string page;
    std::size_t shown;  // how many times the markup stands escaped
  } pages[] = {
      {"the login", LoginPage(kMarkup, kMarkup, kMarkup), 4},
      {"a message", MessagePage(kMarkup, kMarkup), 3},
      {"the list", ListPage(list), 7},
      {"an application", ApplicationPage(application), 19},
      {"an erase's confirmation", EraseConfirmPage(kMarkup, kMarkup, application.stored.summary),
       6},
  };
  for (const auto& page : pages) {
    EXPECT_EQ(page.page.find("<i "), std::string::npos) << page.what;
    std::size_t shown = 0;
    for (auto at = page.page.find(kEscaped); at != std::string::npos;
         at = page.page.find(kEscaped, at + 1))
      ++shown;
    EXPECT_EQ(shown, page.shown) << page.what << "\n" << page.page;
    EXPECT_TRUE(page.page.starts_with("<!DOCTYPE html>\n")) << page.what;
    EXPECT_TRUE(page.page.ends_with("</body></html>\n")) << page.what;
  }
}

TEST(Pages, AMembersFormsCarryTheSessionsToken) {
  const std::string csrf(64, 'c');
  ListView list{"alice", csrf, {}, {}, {}, 0};
  ApplicationView application{"alice", csrf, MarkedApplication(), {}, "", {}, {}, 1, {}};
  const std::string field = "<input type=\"hidden\" name=\"csrf\" value=\"" + csrf + "\">";
  const std::string listPage = ListPage(list);
  EXPECT_NE(listPage.find("action=\"/council/logout\">" + field), std::string::npos);
  EXPECT_NE(listPage.find("<p>No applications.</p>"), std::string::npos);
  const std::string page = ApplicationPage(application);
  EXPECT_NE(page.find("action=\"/council/applications/7/decision\">" + field), std::string::npos);
  EXPECT_NE(LoginPage(csrf).find("action=\"/council/login\">" + field), std::string::npos);
  EXPECT_EQ(LoginPage(csrf).find("class=\"message\""), std::string::npos);
}

TEST(Pages, AnApplicationWithoutANameIsListedAsNoNameNeverAnEmptyLink) {
  Summary nameless = MarkedSummary();
  nameless.id = 42;
  nameless.name.clear();
  const std::string page = ListPage({"", "", {}, {{1, 1}}, {nameless}, 1});
  EXPECT_NE(page.find("<a href=\"/council/applications/42\">(no name)</a>"), std::string::npos)
      << page;
  EXPECT_EQ(page.find("<a href=\"/council/applications/42\"></a>"), std::string::npos);
  Stored stored;
  stored.summary = nameless;
  const std::string own = ApplicationPage({"", "", stored, {}, "", {}, {}, 1, {}});
  EXPECT_NE(own.find("<h1>No. 42: (no name)</h1>"), std::string::npos) << own;
}

// A refused login says why where a screen reader is told at once, tied to
// both fields, in the title too, and keeps the name typed.
TEST(Pages, ARefusedLoginSaysWhyAndKeepsTheName) {
  const std::string page = LoginPage("", "Wrong name or password.", "alice");
  for (const char* shown : {
           "<title>Wrong name or password - Log in - kESTRiON council</title>",
           "<p class=\"message\" id=\"login-message\" role=\"alert\">Wrong name or password.</p>",
           "name=\"name\" value=\"alice\" autocomplete=\"username\" required "
           "aria-describedby=\"login-message\">",
           "autocomplete=\"current-password\" required aria-describedby=\"login-message\"",
       })
    EXPECT_NE(page.find(shown), std::string::npos) << shown << "\n" << page;
  const std::string fresh = LoginPage("");
  EXPECT_NE(fresh.find("<title>Log in - kESTRiON council</title>"), std::string::npos);
  EXPECT_EQ(fresh.find("aria-describedby"), std::string::npos);
}

// What the redirect after an action names is said in a status message and
// the title, in the status table's words; any other name says nothing.
TEST(Pages, WhatWasJustDoneIsSaidOnlyForKnownActions) {
  const struct {
    const char* done;
    const char* said;  // empty: no message
  } cases[] = {
      {"hold", "No. 7 is now on hold"},
      {"accepted", "No. 7 is now accepted"},
      {"rejected", "No. 7 is now rejected"},
      {"note", "Note added to No. 7"},
      {"vote", "Your vote on No. 7 is counted"},
      {"new", ""},
      {"", ""},
      {"Hacked!", ""},
      {kMarkup, ""},
  };
  for (const auto& c : cases) {
    const std::string page =
        ApplicationPage({"", "", MarkedApplication(), {}, "", {}, {}, 1, c.done});
    const std::string said = c.said;
    if (said.empty()) {
      EXPECT_EQ(page.find("role=\"status\""), std::string::npos) << c.done;
      EXPECT_NE(page.find("<title>No. 7 - kESTRiON council</title>"), std::string::npos) << c.done;
    } else {
      EXPECT_NE(page.find("<p class=\"done\" role=\"status\">" + said + "</p>"), std::string::npos)
          << page;
      EXPECT_NE(page.find("<title>" + said + " - kESTRiON council</title>"), std::string::npos);
    }
  }
}

TEST(Pages, TheStyleSheetIsItsFileAsWritten) {
  std::ifstream file(KESTRION_COUNCIL_STYLE_SHEET, std::ios::binary);
  const std::string written{std::istreambuf_iterator<char>(file), {}};
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(CouncilStyleSheet(), written);
  EXPECT_THROW(CouncilFile("nothing.mustache"), std::logic_error);
}

}  // namespace
}  // namespace hq
