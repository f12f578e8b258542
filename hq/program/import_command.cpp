#include <csignal>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>

#include <nlohmann/json.hpp>

#include "hq/boards/notifier.h"
#include "hq/boards/report_folder.h"
#include "hq/program/base64.h"
#include "hq/program/commands.h"

namespace hq {
namespace {

// One line of `export --json` as the store takes it back; throws saying
// what is wrong with it.
Restored RestoredOf(const nlohmann::json& line) {
  const auto bytes = [](const nlohmann::json& text) {
    auto decoded = FromBase64(text.get<std::string>());
    if (!decoded) throw std::runtime_error("not Base64");
    return *decoded;
  };
  Restored restored;
  restored.id = line.at("id").get<std::int64_t>();
  restored.received = line.at("received").get<std::string>();
  const auto status = ParseStatus(line.at("status").get<std::string>());
  if (!status) throw std::runtime_error("no such status");
  restored.status = *status;
  NewApplication& added = restored.added;
  for (const auto& entry : line.at("log"))
    restored.log.push_back({entry.at("at").get<std::string>(), entry.at("who").get<std::string>(),
                            entry.at("action").get<std::string>(),
                            entry.at("note").get<std::string>()});
  if (line.contains("erased")) {
    restored.erased = line.at("erased").get<std::string>();
    restored.reportHash = bytes(line.at("report_hash"));
    added.application.division = line.at("division").get<int>();
    added.origin = {line.at("source").get<std::string>(), ""};
    return restored;
  }
  added.report = bytes(line.at("report"));
  auto read = ReadApplication(added.report);
  if (const auto* notReport = std::get_if<NotAReport>(&read))
    throw std::runtime_error("not an application report: " + notReport->message);
  added.application = std::get<Application>(std::move(read));
  added.origin = {line.at("source").get<std::string>(),
                  line.at("source_detail").get<std::string>()};
  added.fileKey = line.value("file_key", "");
  for (const auto& work : line.at("works"))
    added.works.push_back({work.at("name").get<std::string>(), bytes(work.at("bytes"))});
  return restored;
}

// Restores the applications of one `export --json` file: the status.
int RestoreBackup(Store& store, const std::filesystem::path& file,
                  const std::function<void(std::int64_t)>& added) {
  std::ifstream in(file);
  if (!in) {
    std::cerr << "kestrion-hq: " << file.string() << ": cannot be read\n";
    return 2;
  }
  int status = 0;
  int restored = 0;
  int number = 0;
  for (std::string text; std::getline(in, text);) {
    ++number;
    if (text.empty()) continue;
    try {
      const auto id = store.Restore(RestoredOf(nlohmann::json::parse(text)));
      if (!id) continue;
      ++restored;
      added(*id);
    } catch (const std::exception& error) {
      std::cerr << "kestrion-hq: " << file.string() << ":" << number << ": " << error.what()
                << "\n";
      status = 2;
    }
  }
  std::cout << file.string() << ": " << restored << " restored\n";
  return status;
}

}  // namespace

int RunImport(const std::filesystem::path& data, const std::vector<std::filesystem::path>& paths,
              bool json, const OnNew& onNew) {
  Store store(data);
  // Told after the imports, before the command ends. A command that does
  // not read the application on its input closes the pipe: no SIGPIPE.
  std::unique_ptr<Notifier> notifier;
  if (!onNew.command.empty()) {
    std::signal(SIGPIPE, SIG_IGN);
    notifier =
        std::make_unique<Notifier>(store, onNew.command, std::chrono::seconds(onNew.seconds));
  }
  const auto tell = [&notifier](std::int64_t id) {
    if (notifier) notifier->Tell(id);
  };
  // Each report taken on a line of its own: its sender's receipt.
  const ReportFolder::Added taken = [&tell](const ReportFolder::Taken& report) {
    std::cout << report.file.string() << ": application " << report.id << ", receipt "
              << report.receipt << "\n";
    tell(report.id);
  };
  int status = 0;
  for (const auto& path : paths) {
    std::error_code error;
    if (json) {
      status = std::max(status, RestoreBackup(store, path, tell));
    } else if (std::filesystem::is_directory(path, error)) {
      ReportFolder reports(store, path, taken);
      const int added = reports.Scan();
      std::cout << path.string() << ": " << added << " new\n";
    } else if (std::filesystem::is_regular_file(path, error)) {
      ReportFolder reports(store, path.parent_path(), taken);
      const int added = reports.TakeFile(path);
      std::cout << path.string() << ": " << added << " new\n";
    } else {
      std::cerr << "kestrion-hq: " << path.string() << ": not a file or folder\n";
      status = 2;
    }
  }
  if (notifier) notifier->Finish();
  return status;
}

}  // namespace hq
