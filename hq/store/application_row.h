#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "hq/store/sqlite.h"

namespace hq {

// One of the applicant's works, as uploaded.
struct Work {
  std::string name;
  std::string bytes;
};

// An application as its rows are written: every value made (the fields'
// JSON, the time, the log's who) before the writer is entered.
struct ApplicationRow {
  std::int64_t division = 0;
  std::string name;
  std::string handle;
  std::string reportName;
  std::string packetName;
  std::string report;
  std::string fields;
  std::string source;
  std::string sourceDetail;
  std::string received;
  std::string fileKey;  // empty for none
  std::string reportHash;
  std::string receipt;  // as shown, told back; only its hash is kept
  std::string receiptHash;
  std::string logWho;
  std::vector<Work> works;
};

// What became of an application handed to the writer: its id once its
// commit returned, and whether its report was there already (then its
// works new by their bytes were added to it, and its coming again logged);
// the error when it, or the commit holding it, failed (nothing of it kept).
// A report of an application erased is not taken again: nothing is
// written, and `erased` says so.
struct AddOutcome {
  std::optional<std::int64_t> id;
  std::optional<StoreError> error;
  bool again = false;
  std::string receipt;  // with the id
  bool erased = false;
};
using AddDone = std::function<void(AddOutcome)>;

}  // namespace hq
