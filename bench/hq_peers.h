#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

// What the headquarters' intake is set beside, measured on the same disk
// in the same run: the disk's own synced writes, SQLite alone with the
// headquarters' schema, and PostgreSQL.
namespace bench {

// 2 KiB writes a second, each followed by fdatasync, from `threads`
// threads each appending to its own file in `folder`.
double SyncedWriteRate(const std::filesystem::path& folder, int threads);

// Applications a second written by SQLite alone into the headquarters'
// schema (its triggers and indexes), synchronous=FULL, `rows` to a commit.
double SqliteRate(const std::filesystem::path& folder, int rows);

// One-row inserts a second from `clients` connections to a private
// PostgreSQL cluster in a temporary folder (fsync and synchronous_commit
// on), or why it could not be measured.
std::variant<double, std::string> PostgresRate(int clients);

}  // namespace bench
