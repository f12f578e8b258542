#include "hq/council/pages.h"

#include <stdexcept>

#include <kainjow/mustache.hpp>

#include "divisions/divisions.h"
#include "hq/council/council_files.h"
#include "hq/council/url_query.h"

// Each page is its template of templates/ over the data given here; every
// value is escaped by the template library unless the template says not.

namespace hq {
namespace {

using kainjow::mustache::data;
using kainjow::mustache::mustache;
using kainjow::mustache::partial;

std::string DivisionName(int number) {
  const DivisionDescription* division = FindDivision(number);
  return division ? std::string(division->name) : "?";
}

std::string ListQuery(const ListFilter& filter, std::optional<int> division, std::int64_t before) {
  std::string query = "?";
  if (division) query += "division=" + std::to_string(*division) + "&";
  if (filter.status) query += "status=" + std::string(StatusName(*filter.status)) + "&";
  if (!filter.search.empty()) query += "q=" + UrlQuery(filter.search) + "&";
  if (!filter.awaitingVoteOf.empty()) query += "awaiting=1&";
  if (before) query += "before=" + std::to_string(before) + "&";
  query.pop_back();
  return "/council/" + query;
}

// Returns unescaped text; both callers pass it through Html.
std::string FromWhere(const hq::Origin& origin) {
  return origin.detail.empty() ? origin.source : origin.source + " " + origin.detail;
}

// The page of template `name` over `values`, which the templates shared
// by the pages are added to. A shared template stands on a line of its
// own, whose end is its own last line's.
std::string Render(std::string_view name, data values) {
  for (const char* shared : {"head", "foot", "member_bar", "csrf_field"}) {
    std::string_view text = CouncilFile(std::string(shared) + ".mustache");
    if (text.ends_with('\n')) text.remove_suffix(1);
    values.set(shared, partial([text] { return std::string(text); }));
  }
  mustache page{std::string(CouncilFile(std::string(name) + ".mustache"))};
  std::string html = page.render(values);
  if (!page.is_valid()) throw std::logic_error(std::string(name) + ": " + page.error_message());
  return html;
}

// The votes against the quorum: "accept 2 of 2 needed, reject 1".
std::string TallyText(const Tally& tally, int quorum) {
  std::string text = "accept " + std::to_string(tally.accept) + " of " + std::to_string(quorum) +
                     " needed, reject " + std::to_string(tally.reject);
  if (tally.hold > 0) text += ", hold " + std::to_string(tally.hold);
  return text;
}

// The facts of an application shown in the list and on its page.
data SummaryData(const Summary& summary, int quorum) {
  data values;
  values.set("id", std::to_string(summary.id));
  values.set("received", summary.received);
  values.set("division", DivisionName(summary.division));
  // An application without a name is still a link to follow.
  values.set("name", !summary.erased.empty() ? "(erased)"
                     : summary.name.empty()  ? "(no name)"
                                             : summary.name);
  values.set("handle", summary.handle);
  const StatusFacts& status = FactsOf(summary.status);
  values.set("statusClass", std::string(status.colourClass));
  values.set("statusLabel", std::string(status.label));
  values.set("from", FromWhere(summary.origin));
  values.set("tally", TallyText(summary.tally, quorum));
  return values;
}

// What a member's page shows in its bar and forms.
void SetMember(data& values, const std::string& member, const std::string& csrf) {
  values.set("member", member);
  values.set("csrf", csrf);
}

// The sentence telling what was just done to application `id`, from the
// status table's own words; empty for anything the redirect should not say.
std::string DoneMessage(std::int64_t id, std::string_view done) {
  const std::string number = "No. " + std::to_string(id);
  if (done == "note") return "Note added to " + number;
  if (done == "vote") return "Your vote on " + number + " is counted";
  const auto status = ParseStatus(done);
  if (!status || FactsOf(*status).button.empty()) return "";
  return number + " is now " + std::string(FactsOf(*status).label);
}

}  // namespace

std::string LoginPage(const std::string& csrf, std::string_view message, std::string_view name) {
  data values;
  values.set("csrf", csrf);
  std::string_view said = message;
  if (said.ends_with('.')) said.remove_suffix(1);
  values.set("title", message.empty() ? "Log in" : std::string(said) + " - Log in");
  if (!message.empty()) values.set("message", std::string(message));
  values.set("name", std::string(name));
  return Render("login", std::move(values));
}

std::string MessagePage(std::string_view title, std::string_view message) {
  data values;
  values.set("title", std::string(title));
  values.set("message", std::string(message));
  return Render("message", std::move(values));
}

std::string ListPage(const ListView& view) {
  data values;
  values.set("title", "Applications");
  SetMember(values, view.member, view.csrf);
  std::int64_t all = 0;
  for (const auto& [division, count] : view.counts) all += count;
  data divisions{data::type::list};
  const auto link = [&](std::optional<int> division, std::string_view name, std::int64_t count) {
    data shown;
    shown.set("href", ListQuery(view.filter, division, 0));
    shown.set("current", view.filter.division == division);
    shown.set("name", std::string(name));
    shown.set("count", std::to_string(count));
    divisions.push_back(std::move(shown));
  };
  link(std::nullopt, "All", all);
  for (const DivisionDescription& division : Divisions()) {
    const int number = division.number;
    link(number, division.name, view.counts.contains(number) ? view.counts.at(number) : 0);
  }
  values.set("divisions", std::move(divisions));
  if (view.filter.division) values.set("filterDivision", std::to_string(*view.filter.division));
  data statuses{data::type::list};
  for (const StatusFacts& status : kStatuses) {
    data option;
    option.set("name", std::string(status.name));
    option.set("label", std::string(status.label));
    option.set("selected", view.filter.status == status.status);
    statuses.push_back(std::move(option));
  }
  values.set("statuses", std::move(statuses));
  values.set("search", view.filter.search);
  values.set("awaiting", !view.filter.awaitingVoteOf.empty());
  data rows{data::type::list};
  for (const Summary& row : view.rows) rows.push_back(SummaryData(row, view.quorum));
  values.set("rows", std::move(rows));
  values.set("anyRows", !view.rows.empty());
  if (view.older) values.set("older", ListQuery(view.filter, view.filter.division, view.older));
  return Render("list", std::move(values));
}

std::string ApplicationPage(const ApplicationView& view) {
  const Summary& summary = view.stored.summary;
  data values = SummaryData(summary, view.quorum);
  const std::string done = DoneMessage(summary.id, view.done);
  values.set("title", done.empty() ? "No. " + std::to_string(summary.id) : done);
  if (!done.empty()) values.set("done", done);
  SetMember(values, view.member, view.csrf);
  data answers{data::type::list};
  for (const Answer& answer : view.read.answers) {
    data row;
    // A line that goes on from the one above has no label, and no header.
    const std::string& label = answer.formLabel.empty() ? answer.reportLabel : answer.formLabel;
    if (!label.empty()) row.set("label", label);
    row.set("text", answer.text);
    answers.push_back(std::move(row));
  }
  values.set("answers", std::move(answers));
  values.set("reportName", summary.reportName);
  if (!summary.packetName.empty()) {
    values.set("packetName", summary.packetName);
    values.set("works", std::to_string(summary.works) + (summary.works == 1 ? " work" : " works"));
  }
  data decisions{data::type::list};
  for (const StatusFacts& status : kStatuses) {
    if (status.button.empty()) continue;
    data button;
    button.set("name", std::string(status.name));
    button.set("button", std::string(status.button));
    decisions.push_back(std::move(button));
  }
  values.set("decisions", std::move(decisions));
  data votes{data::type::list};
  for (const Vote& vote : view.votes) {
    data row;
    row.set("member", vote.member);
    row.set("vote", std::string(FactsOf(vote.vote).label));
    row.set("voteClass", std::string(FactsOf(vote.vote).colourClass));
    row.set("at", vote.at);
    votes.push_back(std::move(row));
  }
  values.set("anyVotes", !view.votes.empty());
  values.set("votes", std::move(votes));
  values.set("message", view.stored.message);
  data log{data::type::list};
  for (const LogEntry& entry : view.log) {
    data row;
    row.set("at", entry.at);
    row.set("who", entry.who);
    row.set("action", entry.action);
    row.set("note", entry.note);
    log.push_back(std::move(row));
  }
  values.set("log", std::move(log));
  values.set("report", view.reportText);
  return Render("application", std::move(values));
}

std::string EraseConfirmPage(const std::string& member, const std::string& csrf,
                             const Summary& summary) {
  data values = SummaryData(summary, 1);  // the confirmation shows no votes
  values.set("title", "Erase No. " + std::to_string(summary.id));
  SetMember(values, member, csrf);
  return Render("erase", std::move(values));
}

std::string StatusPage(const StatusView& view) {
  data values;
  values.set("title", "Your application");
  values.set("receipt", view.receipt);
  if (!view.notice.empty()) values.set("notice", view.notice);
  if (view.found) {
    const ApplicantStatus& found = *view.found;
    values.set("found", true);
    values.set("division", DivisionName(found.division));
    values.set("received", found.received);
    values.set("statusClass", std::string(FactsOf(found.status).colourClass));
    values.set("standing", std::string(FactsOf(found.status).applicantWords));
    if (!found.message.empty()) values.set("message", found.message);
  }
  return Render("status", std::move(values));
}

std::string_view CouncilStyleSheet() {
  return CouncilFile("style.css");
}

}  // namespace hq
