// The results in one SQLite file, in WAL mode. With synchronous=FULL (the default) a commit has
// reached the disk before the sender is answered, so a result answered 200 survives the server
// being killed and the machine losing power alike; with NORMAL it has reached the operating
// system, which keeps it when the server is killed. Results that arrive together are written in
// one transaction by one writer thread (a group commit), so the cost of the sync is shared
// rather than paid once per result.

#include <sqlite3.h>

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "store.h"

namespace velbrix::scores {
namespace {

// The schema, step by step; PRAGMA user_version holds the number of steps taken.
constexpr const char* kSchemaSteps[] = {
    // 1: the results, best first, and by sender for the duplicate check.
    ("CREATE TABLE results ("
     "  id INTEGER PRIMARY KEY,"
     "  name BLOB NOT NULL,"
     "  score INTEGER NOT NULL,"
     "  add_text BLOB NOT NULL,"
     "  received INTEGER NOT NULL,"
     "  address TEXT NOT NULL);"
     "CREATE INDEX results_best ON results (score DESC, id);"
     "CREATE INDEX results_sender ON results (address, received);"),
    // 2: addresses kept from sending.
    "CREATE TABLE blocked (address TEXT PRIMARY KEY, since INTEGER NOT NULL);",
    // 3: the duplicate check looks among one sender's results of the same score, not among
    // all the sender's results of the window.
    ("DROP INDEX results_sender;"
     "CREATE INDEX results_repeat ON results (address, score, received);"),
};

// Owns one prepared statement for as long as it lives. Binds copy their argument
// (SQLITE_TRANSIENT), so the string passed in may go away before Step. Any error other than
// SQLITE_ROW or SQLITE_DONE throws with the connection's message.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
      throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db));
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(int i, int64_t v) {
    sqlite3_bind_int64(stmt_, i, v);
    return *this;
  }
  Statement& Bind(int i, const std::string& v) {
    sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& BindBlob(int i, const std::string& v) {
    sqlite3_bind_blob(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  // True while there is a row.
  bool Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db_));
  }
  // Clears the previous bindings as well as resetting the statement, so a reused statement never
  // keeps a value that was not bound again.
  void Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  int64_t Int(int col) const { return sqlite3_column_int64(stmt_, col); }
  // Reads both TEXT and BLOB columns as raw bytes. A NULL or empty value gives an empty string.
  std::string Bytes(int col) const {
    const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt_, col));
    return p == nullptr ? std::string() : std::string(p, sqlite3_column_bytes(stmt_, col));
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

void Exec(sqlite3* db, const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    const std::string what = message != nullptr ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    throw std::runtime_error("sqlite: " + what);
  }
}

// SQLITE_OPEN_NOMUTEX leaves this connection without SQLite's own serialization, so each
// connection is guarded here by its own mutex. The busy timeout of 5000 ms makes a statement wait
// that long for another connection's lock before it fails.
sqlite3* Open(const std::string& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    const std::string what = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    throw std::runtime_error("cannot open the database " + path + ": " + what);
  }
  sqlite3_busy_timeout(db, 5000);
  return db;
}

class SqliteStore final : public ResultStore {
 public:
  // The order matters: WAL mode and the schema upgrade go through the write connection before the
  // read connection is opened. The writer thread starts last, so a constructor that throws never
  // leaves a thread running. sqlite3_close(nullptr) is a no-op, so the catch can close both
  // connections even when read_ was never opened.
  SqliteStore(const std::string& path, SqliteSync sync) : path_(path) {
    const char* pragma =
        sync == SqliteSync::Full ? "PRAGMA synchronous=FULL;" : "PRAGMA synchronous=NORMAL;";
    write_ = Open(path);
    try {
      Exec(write_, "PRAGMA journal_mode=WAL;");
      Exec(write_, pragma);
      Upgrade();
      read_ = Open(path);
      Exec(read_, pragma);
    } catch (...) {
      sqlite3_close(write_);
      sqlite3_close(read_);
      throw;
    }
    writer_ = std::thread([this] { WriteLoop(); });
  }

  // Sets stopping_ under the queue lock, then joins the writer. The writer drains whatever is
  // still queued before it returns, and only then are the connections closed.
  ~SqliteStore() override {
    {
      std::lock_guard lock(queueMutex_);
      stopping_ = true;
    }
    queueReady_.notify_all();
    writer_.join();
    sqlite3_close(read_);
    sqlite3_close(write_);
  }

  // The Pending lives on the caller's stack. It is only valid because this call blocks on the
  // future until the writer has set a value or an exception. done.get() rethrows any exception the
  // batch failed with. The promise is settled only after COMMIT, so a Stored answer means the row
  // is committed.
  AddOutcome Add(const NewResult& result, int64_t duplicateSince) override {
    Pending pending{result, duplicateSince, {}};
    auto done = pending.Done.get_future();
    {
      std::lock_guard lock(queueMutex_);
      if (stopping_) throw std::runtime_error("the store is closing");
      queue_.push_back(&pending);
    }
    queueReady_.notify_one();
    return done.get();
  }

  // The order (score DESC, id) matches the results_best index, so equal scores list the lower id,
  // the earlier insert, first. LIMIT is ?2 and OFFSET is ?3.
  std::vector<StoredResult> Best(int64_t since, int64_t offset, int64_t limit) override {
    std::lock_guard lock(readMutex_);
    Statement s(read_,
                "SELECT id, name, score, add_text, received, address FROM results "
                "WHERE received >= ?1 ORDER BY score DESC, id LIMIT ?2 OFFSET ?3");
    s.Bind(1, since).Bind(2, limit).Bind(3, offset);
    std::vector<StoredResult> rows;
    while (s.Step()) {
      rows.push_back(StoredResult{s.Int(0), s.Bytes(1), static_cast<int32_t>(s.Int(2)), s.Bytes(3),
                                  s.Int(4), s.Bytes(5)});
    }
    return rows;
  }

  // count(*) always returns one row, so the 0 fallback applies only if no row comes back.
  int64_t Count(int64_t since) override {
    std::lock_guard lock(readMutex_);
    Statement s(read_, "SELECT count(*) FROM results WHERE received >= ?1");
    s.Bind(1, since);
    return s.Step() ? s.Int(0) : 0;
  }

  // Takes writeMutex_ so the delete cannot run inside a batch the writer thread has open.
  // sqlite3_changes then reports on this DELETE alone.
  bool Remove(int64_t id) override {
    std::lock_guard lock(writeMutex_);
    Statement s(write_, "DELETE FROM results WHERE id = ?1");
    s.Bind(1, id).Step();
    return sqlite3_changes(write_) > 0;
  }

  // A second block of the same address does nothing and keeps the first block's since time, which
  // is in Unix seconds.
  void Block(const std::string& address) override {
    std::lock_guard lock(writeMutex_);
    Statement s(write_,
                "INSERT INTO blocked (address, since) VALUES (?1, strftime('%s','now')) "
                "ON CONFLICT (address) DO NOTHING");
    s.Bind(1, address).Step();
  }

  bool IsBlocked(const std::string& address) override {
    std::lock_guard lock(readMutex_);
    Statement s(read_, "SELECT 1 FROM blocked WHERE address = ?1");
    s.Bind(1, address);
    return s.Step();
  }

  int SchemaVersion() override {
    std::lock_guard lock(writeMutex_);
    Statement s(write_, "PRAGMA user_version");
    return s.Step() ? static_cast<int>(s.Int(0)) : 0;
  }

 private:
  struct Pending {
    NewResult Result;
    int64_t DuplicateSince;
    std::promise<AddOutcome> Done;
  };

  // BEGIN IMMEDIATE takes the database's write lock before the version is read. A second server
  // opening the same file waits instead of running the same steps twice. With version 1 and three
  // steps, it runs steps 2 and 3, then stores 3. Any failure rolls back both the steps and the
  // version.
  void Upgrade() {
    std::lock_guard lock(writeMutex_);
    Exec(write_, "BEGIN IMMEDIATE");
    try {
      int64_t have = 0;
      {
        Statement version(write_, "PRAGMA user_version");
        if (version.Step()) have = version.Int(0);
      }  // finished before the steps: a pending statement would keep their tables locked
      constexpr int64_t kSteps = sizeof(kSchemaSteps) / sizeof(kSchemaSteps[0]);
      if (have > kSteps)
        throw std::runtime_error("the database " + path_ + " has schema " + std::to_string(have) +
                                 ", newer than this server's " + std::to_string(kSteps));
      for (int64_t step = have; step < kSteps; ++step)
        Exec(write_, kSchemaSteps[step]);
      Exec(write_, ("PRAGMA user_version = " + std::to_string(kSteps)).c_str());
      Exec(write_, "COMMIT");
    } catch (...) {
      sqlite3_exec(write_, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  }

  // The swap takes every result queued so far into one batch and leaves the queue empty for new
  // arrivals. The loop ends only when stopping_ is set and nothing is left to write.
  void WriteLoop() {
    for (;;) {
      std::deque<Pending*> batch;
      {
        std::unique_lock lock(queueMutex_);
        queueReady_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and everything written
        batch.swap(queue_);
      }
      WriteBatch(batch);
    }
  }

  // The duplicate check and the inserts share one transaction on one connection. The check
  // therefore also sees rows inserted earlier in the same batch: two identical results in one
  // batch come out Stored, then Duplicate.
  void WriteBatch(std::deque<Pending*>& batch) {
    std::lock_guard lock(writeMutex_);
    std::vector<AddOutcome> outcomes;
    try {
      Exec(write_, "BEGIN IMMEDIATE");
      Statement same(write_,
                     "SELECT 1 FROM results WHERE address = ?1 AND received >= ?2 AND "
                     "score = ?3 AND name = ?4 AND add_text = ?5 LIMIT 1");
      Statement insert(write_,
                       "INSERT INTO results (name, score, add_text, received, address) "
                       "VALUES (?1, ?2, ?3, ?4, ?5)");
      for (Pending* p : batch) {
        const NewResult& r = p->Result;
        same.Reset();
        same.Bind(1, r.Address).Bind(2, p->DuplicateSince).Bind(3, r.Fields.Score);
        same.BindBlob(4, r.Fields.Name).BindBlob(5, r.Fields.AddText);
        if (same.Step()) {
          outcomes.push_back(AddOutcome::Duplicate);
          continue;
        }
        insert.Reset();
        insert.BindBlob(1, r.Fields.Name).Bind(2, r.Fields.Score).BindBlob(3, r.Fields.AddText);
        insert.Bind(4, r.Time).Bind(5, r.Address);
        insert.Step();
        outcomes.push_back(AddOutcome::Stored);
      }
      // If anything throws, even on a single row, the whole batch is rolled back and every waiter
      // in it gets the same exception. outcomes is filled in batch order, so outcomes[i] belongs
      // to batch[i].
      Exec(write_, "COMMIT");
    } catch (...) {
      sqlite3_exec(write_, "ROLLBACK", nullptr, nullptr, nullptr);
      for (Pending* p : batch)
        p->Done.set_exception(std::current_exception());
      return;
    }
    for (size_t i = 0; i < batch.size(); ++i)
      batch[i]->Done.set_value(outcomes[i]);
  }

  std::string path_;
  sqlite3* write_ = nullptr;
  sqlite3* read_ = nullptr;
  // writeMutex_ serializes use of write_ between the writer thread, the admin calls and
  // SchemaVersion. readMutex_ does the same for read_.
  std::mutex writeMutex_, readMutex_;
  std::mutex queueMutex_;
  std::condition_variable queueReady_;
  std::deque<Pending*> queue_;
  bool stopping_ = false;
  std::thread writer_;
};

}  // namespace

std::unique_ptr<ResultStore> OpenSqliteStore(const std::string& path, SqliteSync sync) {
  return std::make_unique<SqliteStore>(path, sync);
}

// rfind(prefix, 0) == 0 is a prefix test. substr(7) drops the seven characters of "sqlite:", so
// "sqlite:velbrix-scores.db" opens velbrix-scores.db.
std::unique_ptr<ResultStore> OpenStore(const std::string& url, SqliteSync sqliteSync) {
  if (url.rfind("sqlite:", 0) == 0) {
    const std::string path = url.substr(7);
    if (path.empty()) throw std::runtime_error("the database sqlite: names no file");
    return OpenSqliteStore(path, sqliteSync);
  }
  if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0)
    return OpenPostgresStore(url);
  throw std::runtime_error("the database \"" + url +
                           "\" is neither sqlite:PATH nor postgresql://...");
}

}  // namespace velbrix::scores
