#pragma once

#include <string>
#include <string_view>

#include "hq/store/sqlite.h"

namespace hq {

// What makes two reports one application: the BLAKE2b hash (32 bytes) of
// their exact bytes. A report holds the applicant's name, address, phone
// numbers and every answer, so the same bytes are the same person filing
// the same form, whichever way they came.
std::string ReportHash(std::string_view report);

// The SQL function report_hash(BLOB) on `db`, for the schema's step that
// hashes the reports kept before.
void AddReportHashFunction(Database& db);

}  // namespace hq
