#pragma once

#include "hq/store/sqlite.h"

namespace hq {

// The schema version this build writes.
int SchemaVersion();

// Brings the database's schema up to `version` (that of this build unless
// a test asks for an older one), step by step from the version it has
// (PRAGMA user_version), and adds the statuses and divisions its tables
// lack, in one transaction. Refuses a database of a newer build.
void MigrateSchema(Database& db, int version = SchemaVersion());

}  // namespace hq
