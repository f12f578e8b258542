#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hq/report/application.h"
#include "hq/store/store.h"

namespace hq {

// The council's pages, rendered on the server from the templates of
// templates/: plain HTML and one style sheet, no script. Every value is
// escaped by the template library.

// The login form, carrying `csrf`, the token of the login's pre-session;
// after a refusal, its message and the name typed.
std::string LoginPage(const std::string& csrf, std::string_view message = "",
                      std::string_view name = "");

struct ListView {
  std::string member;
  std::string csrf;
  ListFilter filter;
  std::map<int, std::int64_t> counts;
  std::vector<Summary> rows;
  std::int64_t older = 0;  // the id to list below for the next page, 0 for none
  int quorum = 1;
};
std::string ListPage(const ListView& view);

struct ApplicationView {
  std::string member;
  std::string csrf;
  Stored stored;
  Application read;
  std::string reportText;  // the report in UTF-8
  std::vector<LogEntry> log;
  std::vector<Vote> votes;
  int quorum = 1;
  // What was just done, as the redirect after it says: the status name the
  // application took, "vote" (its status stayed) or "note"; anything else is
  // not shown.
  std::string done;
};
std::string ApplicationPage(const ApplicationView& view);

// The step that asks whether to erase an application, and why.
std::string EraseConfirmPage(const std::string& member, const std::string& csrf,
                             const Summary& summary);
// The applicant's page at /status: the form for the receipt, and what it
// finds.
struct StatusView {
  std::string receipt;  // as typed
  std::optional<ApplicantStatus> found;
  std::string notice;  // why nothing is shown, when the receipt was asked
};
std::string StatusPage(const StatusView& view);

// A short page of its own for a refusal or a missing page.
std::string MessagePage(std::string_view title, std::string_view message);

std::string_view CouncilStyleSheet();

}  // namespace hq
