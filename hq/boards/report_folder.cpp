#include "hq/boards/report_folder.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include "hq/log/log.h"

namespace hq {
namespace {

constexpr off_t kMaxReport = 64 * 1024;

bool IsReportName(const std::string& name) {
  return name.size() > 4 && name.compare(name.size() - 4, 4, ".APP") == 0;
}

bool AllDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

std::string Hash(const std::string& bytes) {
  unsigned char hash[crypto_generichash_BYTES];
  crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(bytes.data()),
                     bytes.size(), nullptr, 0);
  char hex[sizeof hash * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, hash, sizeof hash);
  return hex;
}

// The inode counts because a file renamed into place is a new one, even when size and time happen
// to match.
bool SameFile(const struct stat& now, const std::timespec& modified, ino_t inode, off_t size) {
  return now.st_ino == inode && now.st_size == size && now.st_mtim.tv_sec == modified.tv_sec &&
         now.st_mtim.tv_nsec == modified.tv_nsec;
}

}  // namespace

// Caller "17" gives door 17, and "telnet-a1B2c3" gives telnet with that same text. Any other
// folder, say "misc" with A.APP, gives import "misc/A.APP"; without a caller it is import "A.APP".
Origin OriginOfCaller(const std::string& caller, const std::string& fileName) {
  if (AllDigits(caller)) return {"door", caller};
  if (caller.starts_with("telnet-")) return {"telnet", caller};
  return {"import", caller.empty() ? fileName : caller + "/" + fileName};
}

ReportFolder::ReportFolder(Store& store, std::filesystem::path root, Added added)
    : store_(store), root_(std::move(root)), added_(std::move(added)) {
  // A negative result alone is a failure; sodium_init returns 1 when it was already called.
  if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
}

int ReportFolder::Scan() {
  int added = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(root_, error)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_symlink(error)) continue;
    if (entry.is_directory(error)) {
      std::error_code inner;
      for (const auto& file : std::filesystem::directory_iterator(entry.path(), inner))
        if (!file.is_symlink(inner) && file.is_regular_file(inner) &&
            IsReportName(file.path().filename().string()))
          Take(file.path(), name, added);
    } else if (entry.is_regular_file(error) && IsReportName(name)) {
      Take(entry.path(), "", added);
    }
  }
  if (error) log::Error("spool unreadable", {{"folder", root_.string()}, {"why", error.message()}});
  return added;
}

int ReportFolder::TakeFile(const std::filesystem::path& file) {
  int added = 0;
  Take(file, "", added);
  return added;
}

void ReportFolder::Take(const std::filesystem::path& file, const std::string& caller, int& added) {
  const std::string name = file.filename().string();
  const std::string path = file.string();
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat status {};
  std::string bytes;
  const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
  const auto known = seen_.find(path);
  const bool unchanged = known != seen_.end() && SameFile(status, known->second.modified,
                                                          known->second.inode, known->second.size);
  if (regular && !unchanged && status.st_size <= kMaxReport) {
    bytes.resize(static_cast<std::size_t>(status.st_size));
    const ssize_t got = ::read(fd, bytes.data(), bytes.size());
    if (got != status.st_size) bytes.clear();
  }
  ::close(fd);
  if (!regular || unchanged) return;
  seen_[path] = {status.st_ino, status.st_mtim, status.st_size};

  auto read = ReadApplication(bytes);
  if (auto* notReport = std::get_if<NotAReport>(&read)) {
    log::Warning("report refused", {{"file", path}, {"why", notReport->message}});
    return;
  }
  if (!NamesSomeone(std::get<Application>(read))) {
    log::Warning("report refused", {{"file", path}, {"why", kNamesNoOne}});
    return;
  }
  const std::string key = (caller.empty() ? name : caller + "/" + name) + " " + Hash(bytes);
  const int division = std::get<Application>(read).division;
  NewApplication application{
      bytes, std::move(std::get<Application>(read)), OriginOfCaller(caller, name), {}, key};
  try {
    if (const auto id = store_.Add(application)) {
      log::Info("application received", {{"id", *id},
                                         {"division", division},
                                         {"source", application.origin.source},
                                         {"from", path},
                                         {"bytes", bytes.size()}});
      ++added;
      if (added_) added_({file, *id, store_.ReceiptOf(application.report)});
    }
  } catch (const StoreError& failure) {
    // Not taken: looked at again at the next scan.
    seen_.erase(path);
    log::Error("store error", {{"file", path}, {"why", failure.what()}});
  }
}

}  // namespace hq
