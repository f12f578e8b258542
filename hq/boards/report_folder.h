#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "hq/store/store.h"

namespace hq {

// A board's reports folder, as a door or the telnet service writes it: a
// folder per caller (the user record's number, or telnet-XXXXXX) holding
// the reports, each put in place by a rename, so a file seen is whole. Each
// scan takes the reports not taken before; the same file taken again adds
// nothing, here or in another scan of the same folder.
class ReportFolder {
 public:
  // One report taken: its file, the application's id and its receipt.
  struct Taken {
    std::filesystem::path file;
    std::int64_t id = 0;
    std::string receipt;
  };
  using Added = std::function<void(const Taken& taken)>;
  ReportFolder(Store& store, std::filesystem::path root, Added added = {});

  // Takes what is new; the number of applications added. A file that is
  // not a report is told on standard error once.
  int Scan();
  // Takes one report file named on its own, whatever its name: 1 when it
  // was added, else 0.
  int TakeFile(const std::filesystem::path& file);
  const std::filesystem::path& root() const { return root_; }

 private:
  void Take(const std::filesystem::path& file, const std::string& caller, int& added);

  struct Seen {
    ino_t inode;
    std::timespec modified;
    off_t size;
  };
  Store& store_;
  std::filesystem::path root_;
  Added added_;
  std::map<std::string, Seen> seen_;
};

// Where a report in a caller's folder named `caller` came from.
Origin OriginOfCaller(const std::string& caller, const std::string& fileName);

}  // namespace hq
