#pragma once

#include "hq/store/sqlite.h"

namespace hq {

// Brings the database's schema up to the one this build knows, step by
// step from the version it has (PRAGMA user_version), in one transaction.
// Refuses a database of a newer build.
void MigrateSchema(Database& db);

// The schema version this build writes.
int SchemaVersion();

}  // namespace hq
