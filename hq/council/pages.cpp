#include "hq/council/pages.h"

#include "divisions/divisions.h"
#include "hq/council/html.h"

namespace hq {
namespace {

std::string Document(std::string_view title, std::string_view body) {
  return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
         "<title>" +
         Html(title) +
         " - kESTRiON council</title>"
         "<link rel=\"stylesheet\" href=\"/council/style.css\"></head><body>\n" +
         std::string(body) + "</body></html>\n";
}

std::string CsrfField(std::string_view csrf) {
  return "<input type=\"hidden\" name=\"csrf\" value=\"" + Html(csrf) + "\">";
}

std::string Header(std::string_view member, std::string_view csrf) {
  return "<header><a href=\"/council/\">Applications</a><form method=\"post\" "
         "action=\"/council/logout\">" +
         CsrfField(csrf) + "<span>" + Html(member) +
         "</span> <button type=\"submit\">Log out</button></form></header>\n";
}

std::string DivisionName(int number) {
  const DivisionDescription* division = FindDivision(number);
  return division ? std::string(division->name) : "?";
}

std::string ListQuery(const ListFilter& filter, std::optional<int> division, std::int64_t before) {
  std::string query = "?";
  if (division) query += "division=" + std::to_string(*division) + "&";
  if (filter.status) query += "status=" + std::string(StatusName(*filter.status)) + "&";
  if (!filter.search.empty()) query += "q=" + UrlQuery(filter.search) + "&";
  if (before) query += "before=" + std::to_string(before) + "&";
  query.pop_back();
  return "/council/" + query;
}

// A status as the pages show it, coloured by its class.
std::string StatusText(std::string_view element, Status status) {
  const StatusFacts& facts = FactsOf(status);
  return "<" + std::string(element) + " class=\"status " + std::string(facts.colourClass) + "\">" +
         std::string(facts.label) + "</" + std::string(element) + ">";
}

// One link of the divisions' row: all of them when `division` is none.
std::string DivisionLink(const ListView& view, std::optional<int> division, std::string_view name,
                         std::int64_t count) {
  const bool current = view.filter.division == division;
  return "<a href=\"" + Html(ListQuery(view.filter, division, 0)) + "\"" +
         (current ? " aria-current=\"page\"" : "") + ">" + std::string(name) +
         " <span class=\"count\">" + std::to_string(count) + "</span></a>";
}

std::string FromWhere(const hq::Origin& origin) {
  return origin.detail.empty() ? origin.source : origin.source + " " + origin.detail;
}

}  // namespace

std::string LoginPage(std::string_view message) {
  std::string body = "<main class=\"login\"><h1>kESTRiON council</h1>";
  if (!message.empty()) body += "<p class=\"message\">" + Html(message) + "</p>";
  body +=
      "<form method=\"post\" action=\"/council/login\">"
      "<label>Name <input name=\"name\" autocomplete=\"username\" required></label>"
      "<label>Password <input type=\"password\" name=\"password\" "
      "autocomplete=\"current-password\" required></label>"
      "<button type=\"submit\">Log in</button></form></main>\n";
  return Document("Log in", body);
}

std::string MessagePage(std::string_view title, std::string_view message) {
  return Document(title, "<main><h1>" + Html(title) + "</h1><p>" + Html(message) +
                             "</p><p><a href=\"/council/\">Applications</a></p></main>\n");
}

std::string ListPage(const ListView& view) {
  std::string body =
      Header(view.member, view.csrf) + "<main><h1>Applications</h1><nav class=\"divisions\">";
  std::int64_t all = 0;
  for (const auto& [division, count] : view.counts) all += count;
  body += DivisionLink(view, std::nullopt, "All", all);
  for (const DivisionDescription& division : Divisions()) {
    const int number = division.number;
    body += DivisionLink(view, number, division.name,
                         view.counts.contains(number) ? view.counts.at(number) : 0);
  }
  body += "</nav><form method=\"get\" action=\"/council/\" class=\"filter\">";
  if (view.filter.division)
    body += "<input type=\"hidden\" name=\"division\" value=\"" +
            std::to_string(*view.filter.division) + "\">";
  body += "<label>Status <select name=\"status\"><option value=\"\">any</option>";
  for (const StatusFacts& status : kStatuses) {
    body += "<option value=\"" + std::string(status.name) + "\"" +
            (view.filter.status == status.status ? " selected" : "") + ">" +
            std::string(status.label) + "</option>";
  }
  body += "</select></label><label>Name or handle <input type=\"search\" name=\"q\" value=\"" +
          Html(view.filter.search) + "\"></label><button type=\"submit\">Show</button></form>\n";
  if (view.rows.empty()) {
    body += "<p>No applications.</p>";
  } else {
    body +=
        "<table class=\"list\"><thead><tr><th>No.</th><th>Received</th><th>Division</th>"
        "<th>Name</th><th>Handle</th><th>Status</th><th>From</th></tr></thead><tbody>\n";
    for (const Summary& row : view.rows) {
      const std::string link = "<a href=\"/council/applications/" + std::to_string(row.id) + "\">";
      body += "<tr><td>" + link + std::to_string(row.id) + "</a></td><td>" + Html(row.received) +
              "</td><td>" + DivisionName(row.division) + "</td><td>" + link + Html(row.name) +
              "</a></td><td>" + Html(row.handle) + "</td>" + StatusText("td", row.status) + "<td>" +
              Html(FromWhere(row.origin)) + "</td></tr>\n";
    }
    body += "</tbody></table>";
  }
  if (view.older)
    body += "<p><a href=\"" + Html(ListQuery(view.filter, view.filter.division, view.older)) +
            "\">Older applications</a></p>";
  body += "</main>\n";
  return Document("Applications", body);
}

std::string ApplicationPage(const ApplicationView& view) {
  const Summary& summary = view.stored.summary;
  const std::string id = std::to_string(summary.id);
  const std::string base = "/council/applications/" + id;
  std::string body = Header(view.member, view.csrf) + "<main><h1>No. " + id + ": " +
                     Html(summary.name) + "</h1><p class=\"facts\">" +
                     DivisionName(summary.division) + " division, " +
                     StatusText("span", summary.status) + ", received " + Html(summary.received) +
                     " from " + Html(FromWhere(summary.origin)) + "</p>\n";
  body += "<table class=\"answers\"><tbody>\n";
  for (const Answer& answer : view.read.answers) {
    const std::string& label = answer.formLabel.empty() ? answer.reportLabel : answer.formLabel;
    body += "<tr><th>" + Html(label) + "</th><td>" + Html(answer.text) + "</td></tr>\n";
  }
  body += "</tbody></table>\n<p class=\"downloads\"><a href=\"" + base + "/report\" download>" +
          Html(summary.reportName) + "</a>";
  if (!summary.packetName.empty()) {
    body += " <a href=\"" + base + "/packet\" download>" + Html(summary.packetName) + "</a> (" +
            std::to_string(summary.works) + (summary.works == 1 ? " work" : " works") + ")";
  }
  body +=
      "</p>\n<h2>Decision</h2><form method=\"post\" action=\"" + base + "/decision\">" +
      CsrfField(view.csrf) +
      "<label>Note <textarea name=\"note\" rows=\"3\"></textarea></label><div class=\"buttons\">";
  for (const StatusFacts& status : kStatuses) {
    if (!status.button.empty())
      body += "<button name=\"action\" value=\"" + std::string(status.name) + "\">" +
              std::string(status.button) + "</button>";
  }
  body += "<button name=\"action\" value=\"note\">Add the note</button></div></form>\n";
  body += "<h2>Log</h2><table class=\"log\"><tbody>\n";
  for (const LogEntry& entry : view.log) {
    body += "<tr><td>" + Html(entry.at) + "</td><td>" + Html(entry.who) + "</td><td>" +
            Html(entry.action) + "</td><td>" + Html(entry.note) + "</td></tr>\n";
  }
  body += "</tbody></table>\n<h2>Report</h2><pre class=\"report\">" + Html(view.reportText) +
          "</pre></main>\n";
  return Document("No. " + id, body);
}

const std::string_view kCouncilStyleSheet = R"css(
body { font: 16px/1.4 system-ui, sans-serif; margin: 0; color: #111; background: #fafafa; }
header { display: flex; justify-content: space-between; align-items: center; gap: 1em;
         padding: .5em 1em; background: #222; color: #eee; flex-wrap: wrap; }
header a { color: #fff; }
header form { margin: 0; }
main { padding: 1em; max-width: 60em; margin: auto; }
main.login { max-width: 22em; }
label { display: block; margin: .5em 0; }
input, select, textarea, button { font: inherit; }
input:not([type=hidden]), textarea { box-sizing: border-box; width: 100%; }
form.filter { display: flex; gap: 1em; align-items: end; flex-wrap: wrap; }
form.filter label { flex: 1 1 12em; }
nav.divisions { display: flex; flex-wrap: wrap; gap: .5em; margin-bottom: 1em; }
nav.divisions a { padding: .2em .6em; border: 1px solid #999; border-radius: .3em;
                  text-decoration: none; }
nav.divisions a[aria-current] { background: #222; color: #fff; }
table { border-collapse: collapse; width: 100%; }
th, td { text-align: left; vertical-align: top; padding: .3em .5em; border-bottom: 1px solid #ddd;
         overflow-wrap: break-word; }
table.answers th { width: 40%; font-weight: normal; color: #444; }
.status.new { color: #05a; } .status.hold { color: #a60; }
.status.accepted { color: #070; } .status.rejected { color: #a00; }
.buttons { display: flex; gap: .5em; flex-wrap: wrap; }
.message { color: #a00; }
pre.report { font-family: "DejaVu Sans Mono", monospace; background: #000; color: #ccc;
             padding: 1em; overflow-x: auto; line-height: 1.15; }
@media (max-width: 40em) {
  table.list thead { display: none; }
  table.list tr { display: block; border-bottom: 1px solid #ccc; padding: .3em 0; }
  table.list td { display: inline-block; border: 0; padding: .1em .4em; }
  table.answers th, table.answers td { display: block; width: auto; border: 0; }
  table.answers td { padding-bottom: .6em; border-bottom: 1px solid #ddd; }
  table.log tr { display: block; border-bottom: 1px solid #ddd; padding: .3em 0; }
  table.log td { display: inline-block; border: 0; padding: .1em .4em; }
}
)css";

}  // namespace hq
