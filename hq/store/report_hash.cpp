#include "hq/store/report_hash.h"

#include <sodium.h>

namespace hq {
namespace {

void ReportHashOf(sqlite3_context* context, int, sqlite3_value** values) {
  const auto* bytes = static_cast<const char*>(sqlite3_value_blob(values[0]));
  const std::string hash =
      ReportHash({bytes ? bytes : "", static_cast<std::size_t>(sqlite3_value_bytes(values[0]))});
  sqlite3_result_blob(context, hash.data(), static_cast<int>(hash.size()), SQLITE_TRANSIENT);
}

}  // namespace

std::string ReportHash(std::string_view report) {
  std::string hash(crypto_generichash_BYTES, '\0');
  crypto_generichash(reinterpret_cast<unsigned char*>(hash.data()), hash.size(),
                     reinterpret_cast<const unsigned char*>(report.data()), report.size(), nullptr,
                     0);
  return hash;
}

void AddReportHashFunction(Database& db) {
  db.Check(sqlite3_create_function(db.get(), "report_hash", 1,
                                   SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY, nullptr,
                                   ReportHashOf, nullptr, nullptr),
           "report_hash");
}

}  // namespace hq
