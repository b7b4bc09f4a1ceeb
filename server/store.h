#pragma once

// Where the world table keeps its results: one interface, a SQLite file or a PostgreSQL
// database behind it, chosen by the connection string.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "result_code/result_code.h"

namespace velbrix::scores {

struct StoredResult {
  int64_t Id = 0;
  std::string Name;  // 8-bit, as the game sent it
  int32_t Score = 0;
  std::string AddText;  // 8-bit, as the game sent it
  int64_t Time = 0;     // seconds since 1970, UTC
  std::string Address;  // the sender's
};

// One result to store, received at `Time` from `Address`.
struct NewResult {
  ResultFields Fields;
  int64_t Time = 0;
  std::string Address;
};

enum class AddOutcome { Stored, Duplicate };

class ResultStore {
 public:
  virtual ~ResultStore() = default;

  // Stores the result unless the same one came from the same address at or after
  // `duplicateSince`. When this returns, the result is on disk (or the database has committed
  // it); an error throws.
  virtual AddOutcome Add(const NewResult& result, int64_t duplicateSince) = 0;

  // The best results received at or after `since`, highest score first (the earlier one first
  // among equals), `limit` of them from `offset`.
  virtual std::vector<StoredResult> Best(int64_t since, int64_t offset, int64_t limit) = 0;
  virtual int64_t Count(int64_t since) = 0;

  // Administration: removes one result (false when there is none with that number), and keeps
  // an address from sending more.
  virtual bool Remove(int64_t id) = 0;
  virtual void Block(const std::string& address) = 0;
  virtual bool IsBlocked(const std::string& address) = 0;

  // The number of the schema the database holds.
  virtual int SchemaVersion() = 0;
};

// How a SQLite file is synced. Full: every commit reaches the disk before it is answered, so a
// result answered 200 survives a power loss. Normal (WAL mode): a commit reaches the operating
// system before it is answered, so it survives the server being killed, but the last commits
// before a power loss may be lost; commits then cost no disk sync of their own.
enum class SqliteSync { Full, Normal };

// "sqlite:PATH" or "postgresql://...". Creates or upgrades the schema; throws with a message
// when the database cannot be opened or the string names no kind the server knows.
std::unique_ptr<ResultStore> OpenStore(const std::string& url,
                                       SqliteSync sqliteSync = SqliteSync::Full);

std::unique_ptr<ResultStore> OpenSqliteStore(const std::string& path, SqliteSync sync);
std::unique_ptr<ResultStore> OpenPostgresStore(const std::string& url);

}  // namespace velbrix::scores
