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
  ApplicationView application{kMarkup, kMarkup, MarkedApplication(), {}, kMarkup, {}, {}, 2};
  application.read.answers.push_back({"Answer1", kMarkup, kMarkup, kMarkup});
  application.log.push_back({kMarkup, kMarkup, kMarkup, kMarkup});
  application.votes.push_back({kMarkup, Status::Hold, kMarkup});
  application.stored.message = kMarkup;
  const struct {
    const char* what;
    std::string page;
    std::size_t shown;  // how many times the markup stands escaped
  } pages[] = {
      {"the login", LoginPage(kMarkup), 1},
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
  ApplicationView application{"alice", csrf, MarkedApplication(), {}, "", {}, {}, 1};
  const std::string field = "<input type=\"hidden\" name=\"csrf\" value=\"" + csrf + "\">";
  const std::string listPage = ListPage(list);
  EXPECT_NE(listPage.find("action=\"/council/logout\">" + field), std::string::npos);
  EXPECT_NE(listPage.find("<p>No applications.</p>"), std::string::npos);
  const std::string page = ApplicationPage(application);
  EXPECT_NE(page.find("action=\"/council/applications/7/decision\">" + field), std::string::npos);
  EXPECT_EQ(LoginPage("").find("csrf"), std::string::npos);
  EXPECT_EQ(LoginPage("").find("class=\"message\""), std::string::npos);
}

TEST(Pages, AnApplicationWithoutANameIsListedAsNoNameNeverAnEmptyLink) {
  Summary nameless = MarkedSummary();
  nameless.id = 42;
  nameless.name.clear();
  const std::string page = ListPage({"", "", {}, {{1, 1}}, {nameless}, 1});
  EXPECT_NE(page.find("<a href=\"/council/applications/42\">(no name)</a>"), std::string::npos)
      << page;
  EXPECT_EQ(page.find("<a href=\"/council/applications/42\"></a>"), std::string::npos);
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
