#include <CLI/CLI.hpp>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "divisions/divisions.h"
#include "hq/program/commands.h"
#include "hq/store/sqlite.h"
#include "hq/store/statuses.h"

// kestrion-hq: the group's headquarters. Receives the applications, keeps
// them, and serves the council's pages.

namespace {

// A variable that is set but empty counts as not set, so that it does not give an empty path for
// the store.
std::string DefaultData() {
  const char* data = std::getenv("KESTRION_HQ_DATA");
  return data && *data ? data : "/var/lib/kestrion-hq";
}

std::vector<std::string> StatusNames() {
  std::vector<std::string> names;
  for (const hq::StatusFacts& status : hq::kStatuses) names.emplace_back(status.name);
  return names;
}

// "a, b or c"
std::string Alternatives(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i)
    text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "kestrion-hq: the kESTRiON headquarters, where applications are received, kept "
      "and decided on"};
  app.set_version_flag("--version", "kestrion-hq " KESTRION_VERSION);
  app.require_subcommand(1);
  std::string data = DefaultData();
  auto dataOption = [&](CLI::App* command) {
    command->add_option("--data", data,
                        "the folder of the store (default $KESTRION_HQ_DATA, else "
                        "/var/lib/kestrion-hq)");
  };

  auto* init = app.add_subcommand("init", "make the folder (mode 0700) and an empty store in it");
  dataOption(init);

  auto* check = app.add_subcommand("check", "the store's full integrity check (SQLite's)");
  dataOption(check);

  hq::ServerSettings settings;
  std::vector<std::filesystem::path> spools;
  hq::OnNew onNew;
  auto* serve = app.add_subcommand("serve", "receive applications and serve the council's pages");
  dataOption(serve);
  serve->add_option("--listen", settings.listen, "HOST:PORT to listen on (default 127.0.0.1:8080)");
  serve->add_option("--page", settings.page, "the web page's build folder, served at /");
  serve->add_option("--spool", spools, "a board's reports folder to watch (repeatable)");
  int keepDecided = 0;
  serve
      ->add_option("--keep-decided", keepDecided,
                   "erase each application accepted or rejected DAYS days after the decision "
                   "(default: kept)")
      ->check(CLI::PositiveNumber);
  bool initServe = false;
  serve->add_flag("--init", initServe, "make the store first when the folder has none");
  serve->add_option("--on-new", onNew.command, "a shell command run for each new application");
  serve->add_option("--on-decided", onNew.decidedCommand,
                    "a shell command run for each application the council's votes accept or "
                    "reject");
  serve
      ->add_option("--on-new-timeout", onNew.seconds,
                   "seconds the --on-new command may run before its processes are ended "
                   "(default 60)")
      ->check(CLI::Range(1u, 86400u));
  serve
      ->add_option("--quorum", settings.quorum,
                   "members whose votes decide, kept in the store (default: the store's, 1 "
                   "until set)")
      ->check(CLI::Range(1, 1000));
  serve->add_option("--rate", settings.rate,
                    "submissions a minute from one address (default 10, 0 for no limit)");
  serve->add_option("--proxy", settings.proxy,
                    "the reverse proxy's address; its X-Forwarded-For is the client's");
  serve->add_option("--max-report", settings.limits.reportBytes,
                    "bytes of a report (default 16384)");
  serve->add_option("--max-works", settings.limits.worksBytes,
                    "bytes of the works in all (default 16777216)");
  serve->add_option("--max-works-files", settings.limits.worksFiles, "works in one (default 20)");
  serve->add_option("--connections", settings.connections, "open connections (default 64)");
  serve->add_option("--connections-per-address", settings.perAddress,
                    "open connections from one address (default an eighth of "
                    "--connections; none is kept behind --proxy)");
  serve->add_option("--threads", settings.threads, "threads answering requests (default 8)")
      ->check(CLI::Range(1, 256));
  serve->add_option("--idle-timeout", settings.idleTimeout,
                    "seconds a connection may send nothing (default 10)");
  serve->add_option("--request-timeout", settings.requestTimeout,
                    "seconds a request may take to arrive whole (default 30)");
  serve->add_option("--max-bodies-memory", settings.bodiesInMemory,
                    "bytes of request bodies held at once, all requests together "
                    "(default 268435456)");

  std::string name;
  auto* council = app.add_subcommand("council", "the council's members");
  council->require_subcommand(1);
  auto* councilAdd = council->add_subcommand(
      "add",
      "add a member, or give one a new password (read from standard input when it is not "
      "a terminal, else asked twice)");
  dataOption(councilAdd);
  councilAdd->add_option("NAME", name, "the member's name")->required();
  auto* councilPasswd = council->add_subcommand(
      "passwd",
      "give a member a new password (read from standard input when it is not a terminal, else "
      "asked twice)");
  dataOption(councilPasswd);
  councilPasswd->add_option("NAME", name, "the member's name")->required();
  auto* councilList = council->add_subcommand(
      "list", "the members: when added, the last login, whether locked out");
  dataOption(councilList);
  auto* councilUnlock =
      council->add_subcommand("unlock", "lift a member's lock-out after failed logins");
  dataOption(councilUnlock);
  councilUnlock->add_option("NAME", name, "the member's name")->required();
  int quorum = 0;
  auto* councilQuorum = council->add_subcommand(
      "quorum", "how many members' votes decide an application: print it, or set it to N");
  dataOption(councilQuorum);
  councilQuorum->add_option("N", quorum, "the new quorum")->check(CLI::Range(1, 1000));
  auto* councilRemove = council->add_subcommand("remove", "remove a member");
  dataOption(councilRemove);
  councilRemove->add_option("NAME", name, "the member's name")->required();

  auto* node = app.add_subcommand("node", "the boards that send with kestrion-hq send");
  node->require_subcommand(1);
  auto* nodeAdd = node->add_subcommand("add", "add a board and print its token, once");
  dataOption(nodeAdd);
  nodeAdd->add_option("NAME", name, "the board's name")->required();
  auto* nodeRemove = node->add_subcommand("remove", "remove a board and its token");
  dataOption(nodeRemove);
  nodeRemove->add_option("NAME", name, "the board's name")->required();

  std::vector<std::filesystem::path> paths;
  bool json = false;
  auto* import = app.add_subcommand("import",
                                    "take the reports a door, the telnet service or "
                                    "the terminal wrote, or restore an export --json");
  dataOption(import);
  import->add_option("PATH", paths, "a reports folder or a report file")->required();
  import->add_flag("--json", json, "the files are export --json backups to restore");
  import->add_option("--on-new", onNew.command, "a shell command run for each new application");
  import->add_option("--on-new-timeout", onNew.seconds, "seconds the --on-new command may run")
      ->check(CLI::Range(1u, 86400u));

  std::optional<int> division;
  std::string status;
  auto* list = app.add_subcommand("list", "list the applications, newest first");
  dataOption(list);
  const int firstDivision = Divisions().front().number;
  const int lastDivision = Divisions().back().number;
  list->add_option("--division", division,
                   "only division N (" + std::to_string(firstDivision) + "-" +
                       std::to_string(lastDivision) + ")")
      ->check(CLI::Range(firstDivision, lastDivision));
  list->add_option("--status", status, "only status " + Alternatives(StatusNames()))
      ->check(CLI::IsMember(StatusNames()));
  list->add_flag("--json", json, "one JSON object a line");

  std::int64_t id = 0;
  auto* show = app.add_subcommand("show", "show one application");
  dataOption(show);
  show->add_option("ID", id, "the application's number")->required();
  show->add_flag("--json", json, "as JSON");

  std::vector<std::int64_t> ids;
  std::string reason;
  auto* erase = app.add_subcommand(
      "erase",
      "erase applications on request: their report, answers, works and notes gone from the "
      "disk, a tombstone in the log (who, when, why)");
  dataOption(erase);
  std::string decidedBefore;
  erase->add_option("ID", ids, "an application's number");
  erase->add_option("--reason", reason, "why, for the log (required with ID)");
  erase->add_option("--decided-before", decidedBefore,
                    "instead of ID: every application accepted or rejected before DATE "
                    "(2027-01-31, or 2027-01-31T12:00:00Z), UTC");

  bool csv = false;
  auto* exportCommand = app.add_subcommand("export", "every application, for a backup or a sheet");
  dataOption(exportCommand);
  auto* format = exportCommand->add_option_group("format", "one of");
  auto* csvFlag = format->add_flag("--csv", csv, "as CSV: a row each, its fields");
  format->add_flag("--json", json, "as JSON: an object a line, its report, works and log");
  format->require_option(1);
  bool exact = false;
  exportCommand
      ->add_flag("--exact", exact,
                 "with --csv: every text as typed, for programs (a spreadsheet may run a text "
                 "beginning with =, +, -, @, a tab or a carriage return as a formula)")
      ->needs(csvFlag);

  std::vector<std::string> files;
  auto* read =
      app.add_subcommand("read", "read reports back into their fields, one JSON object a line");
  read->add_option("FILE", files, "a report")->required();

  std::string url;
  std::string tokenFile;
  auto* send =
      app.add_subcommand("send",
                         "send reports to a headquarters with this board's node token (from "
                         "$KESTRION_HQ_TOKEN, or --token-file)");
  send->add_option("--to", url, "the headquarters' URL")->required();
  send->add_option("--token-file", tokenFile, "a file holding the node token");
  send->add_option("FILE", files, "a report")->required();

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // --help and --version end well; a command line that is wrong, as any
    // other refusal, with status 2.
    return app.exit(error) == 0 ? 0 : 2;
  }
  try {
    if (!*read && !*send) {
      hq::BecomeStoreOwner(data);
      if (!*init && !(*serve && initServe)) hq::RequireStore(data);
    }
    if (*init) return hq::RunInit(data);
    if (*check) return hq::RunCheck(data);
    if (*serve) return hq::RunServe(data, settings, spools, onNew, keepDecided);
    if (*councilAdd) return hq::RunCouncilAdd(data, name);
    if (*councilPasswd) return hq::RunCouncilPasswd(data, name);
    if (*councilList) return hq::RunCouncilList(data);
    if (*councilUnlock) return hq::RunCouncilUnlock(data, name);
    if (*councilRemove) return hq::RunCouncilRemove(data, name);
    if (*councilQuorum) return hq::RunCouncilQuorum(data, quorum);
    if (*nodeAdd) return hq::RunNodeAdd(data, name);
    if (*nodeRemove) return hq::RunNodeRemove(data, name);
    if (*import) return hq::RunImport(data, paths, json, onNew);
    if (*list) return hq::RunList(data, division, status, json);
    if (*show) return hq::RunShow(data, id, json);
    if (*erase) return hq::RunErase(data, ids, decidedBefore, reason);
    if (*exportCommand) return hq::RunExport(data, csv, exact);
    if (*read) return hq::RunRead(files);
    if (*send) return hq::RunSend(url, tokenFile, files);
  } catch (const std::exception& error) {
    std::cerr << "kestrion-hq: " << error.what() << "\n";
    return 2;
  }
  return 2;
}
