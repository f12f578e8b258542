#include <unistd.h>

#include <csignal>
#include <iostream>
#include <memory>

#include "hq/boards/notifier.h"
#include "hq/boards/spool_watch.h"
#include "hq/council/credentials.h"
#include "hq/log/log.h"
#include "hq/program/commands.h"
#include "hq/program/keep_decided.h"
#include "hq/program/service_notice.h"
#include "hq/server/http_server.h"

namespace hq {
namespace {

// The server's own address as a client on this machine reaches it.
std::string LoopbackUrl(const std::string& host, std::uint16_t port) {
  const bool v6 = host.find(':') != std::string::npos;
  std::string near = host;
  if (host == "0.0.0.0" || host.empty()) near = "127.0.0.1";
  if (v6) near = host == "[::]" || host == "::" ? "[::1]" : host;
  if (v6 && near.front() != '[') near = "[" + near + "]";
  return "http://" + near + ":" + std::to_string(port) + "/";
}

}  // namespace

int RunServe(const std::filesystem::path& data, ServerSettings settings,
             const std::vector<std::filesystem::path>& spools, const OnNew& onNew,
             int keepDecidedDays) {
  // The signals that end the server are taken by sigwait below, in every
  // thread; a client that hangs up is not a signal.
  sigset_t ending;
  sigemptyset(&ending);
  sigaddset(&ending, SIGINT);
  sigaddset(&ending, SIGTERM);
  sigaddset(&ending, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &ending, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  // A store that is damaged is not served: its requests would fail one by
  // one, or write beside the damage.
  std::unique_ptr<Store> opened;
  try {
    opened = std::make_unique<Store>(data);
    if (const auto problems = opened->Problems(true, 1); !problems.empty())
      throw StoreError(problems.front(), SQLITE_CORRUPT);
  } catch (const StoreError& error) {
    log::Error("store refused", {{"store", data.string()}, {"why", error.what()}});
    return 1;
  }
  Store& store = *opened;
  // Beside the store, never in it: a copy of the database gives no form's token.
  settings.formKey = FormKey(data / "form.key");
  if (settings.quorum > 0) store.SetQuorum(settings.quorum);
  std::unique_ptr<KeepDecided> keepDecided;
  if (keepDecidedDays > 0) keepDecided = std::make_unique<KeepDecided>(store, keepDecidedDays);
  std::unique_ptr<Notifier> notifier;
  if (!onNew.command.empty())
    notifier =
        std::make_unique<Notifier>(store, onNew.command, std::chrono::seconds(onNew.seconds));
  auto tell = [&notifier](std::int64_t id) {
    if (notifier) notifier->Tell(id);
  };
  settings.onNew = tell;
  std::unique_ptr<Notifier> decided;
  if (!onNew.decidedCommand.empty())
    decided = std::make_unique<Notifier>(store, onNew.decidedCommand,
                                         std::chrono::seconds(onNew.seconds), Notice::Decided);
  settings.onDecided = [&decided](std::int64_t id) {
    if (decided) decided->Tell(id);
  };
  const ReportFolder::Added taken = [&tell](const ReportFolder::Taken& report) { tell(report.id); };
  Headquarters headquarters(store, settings);
  HttpServer server(headquarters);

  std::vector<std::unique_ptr<ReportFolder>> folders;
  for (const auto& spool : spools) {
    if (!std::filesystem::is_directory(spool))
      throw std::runtime_error(spool.string() + ": not a folder");
    folders.push_back(std::make_unique<ReportFolder>(store, spool, taken));
  }
  std::unique_ptr<SpoolWatch> watch;
  if (!folders.empty()) watch = std::make_unique<SpoolWatch>(std::move(folders));

  const auto colon = settings.listen.rfind(':');
  const std::string address =
      "http://" + settings.listen.substr(0, colon) + ":" + std::to_string(server.port()) + "/";
  log::Info("listening", {{"address", address}, {"store", data.string()}});
  // On standard output too, for whatever started the server on port 0; not
  // twice in the journal.
  if (!log::IsJournal(STDOUT_FILENO))
    std::cout << "kestrion-hq: listening on " << address << std::endl;
  ServiceNotice notice(LoopbackUrl(settings.listen.substr(0, colon), server.port()) + "api/hq");
  int signal = 0;
  sigwait(&ending, &signal);
  notice.Stopping();
  log::Info("stopped", {{"signal", strsignal(signal)}});
  return 0;
}

}  // namespace hq
