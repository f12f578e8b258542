#pragma once

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "hq/boards/report_folder.h"

namespace hq {

// Watches boards' reports folders (inotify) and takes each new report as
// it is put in place; at start it takes what arrived meanwhile. Looks
// again every few seconds too, where an event was missed (a folder made
// and written before it was watched).
class SpoolWatch {
 public:
  explicit SpoolWatch(std::vector<std::unique_ptr<ReportFolder>> folders);
  ~SpoolWatch();
  SpoolWatch(const SpoolWatch&) = delete;
  SpoolWatch& operator=(const SpoolWatch&) = delete;

 private:
  void Run();
  void WatchFolders();

  std::vector<std::unique_ptr<ReportFolder>> folders_;
  int inotify_ = -1;
  int wake_[2] = {-1, -1};
  std::thread thread_;
};

}  // namespace hq
