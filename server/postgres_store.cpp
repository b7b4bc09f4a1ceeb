// The results in a PostgreSQL database, for a table served by several machines. The same
// schema as the SQLite file, upgraded step by step (the table schema_version holds the steps
// taken). Names and additional texts are kept as bytes (bytea), passed as hexadecimal text. The
// requests share a few connections, each used by one request at a time; a connection lost (the
// database restarted) is made again, and the operation tried once more.

#include <pqxx/pqxx>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <type_traits>

#include "store.h"

namespace velbrix::scores {
namespace {

constexpr const char* kSchemaSteps[] = {
    ("CREATE TABLE results ("
     "  id BIGSERIAL PRIMARY KEY,"
     "  name BYTEA NOT NULL,"
     "  score INTEGER NOT NULL,"
     "  add_text BYTEA NOT NULL,"
     "  received BIGINT NOT NULL,"
     "  address TEXT NOT NULL);"
     "CREATE INDEX results_best ON results (score DESC, id);"
     "CREATE INDEX results_sender ON results (address, received);"),
    "CREATE TABLE blocked (address TEXT PRIMARY KEY, since BIGINT NOT NULL);",
    ("DROP INDEX results_sender;"
     "CREATE INDEX results_repeat ON results (address, score, received);"),
};
constexpr int kSteps = sizeof(kSchemaSteps) / sizeof(kSchemaSteps[0]);
constexpr size_t kConnections = 8;

std::string Hex(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

std::string Unhex(const std::string& hex) {
  auto value = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
  std::string out;
  out.reserve(hex.size() / 2);
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out += static_cast<char>(value(hex[i]) * 16 + value(hex[i + 1]));
  return out;
}

class PostgresStore final : public ResultStore {
 public:
  explicit PostgresStore(const std::string& url) : url_(url) {
    for (size_t i = 0; i < kConnections; ++i)
      links_.push_back(std::make_unique<Link>());
    Connect(*links_[0]);  // a database that cannot be reached is refused at once
    Upgrade();
  }

  AddOutcome Add(const NewResult& r, int64_t duplicateSince) override {
    return Retry([&](pqxx::connection& c) {
      pqxx::work w(c);
      // One sender's results one at a time, so that two copies of the same one cannot both
      // pass the check.
      w.exec_params("SELECT pg_advisory_xact_lock(hashtext($1))", r.Address);
      const auto same = w.exec_params(
          "SELECT 1 FROM results WHERE address = $1 AND received >= $2 AND score = $3 AND "
          "name = decode($4, 'hex') AND add_text = decode($5, 'hex') LIMIT 1",
          r.Address, duplicateSince, r.Fields.Score, Hex(r.Fields.Name), Hex(r.Fields.AddText));
      if (!same.empty()) return AddOutcome::Duplicate;
      w.exec_params(
          "INSERT INTO results (name, score, add_text, received, address) "
          "VALUES (decode($1, 'hex'), $2, decode($3, 'hex'), $4, $5)",
          Hex(r.Fields.Name), r.Fields.Score, Hex(r.Fields.AddText), r.Time, r.Address);
      w.commit();
      return AddOutcome::Stored;
    });
  }

  std::vector<StoredResult> Best(int64_t since, int64_t offset, int64_t limit) override {
    return Retry([&](pqxx::connection& c) {
      pqxx::read_transaction t(c);
      const auto rows = t.exec_params(
          "SELECT id, encode(name, 'hex'), score, encode(add_text, 'hex'), received, address "
          "FROM results WHERE received >= $1 ORDER BY score DESC, id LIMIT $2 OFFSET $3",
          since, limit, offset);
      std::vector<StoredResult> out;
      for (const auto& row : rows) {
        out.push_back(StoredResult{row[0].as<int64_t>(), Unhex(row[1].as<std::string>()),
                                   row[2].as<int32_t>(), Unhex(row[3].as<std::string>()),
                                   row[4].as<int64_t>(), row[5].as<std::string>()});
      }
      return out;
    });
  }

  int64_t Count(int64_t since) override {
    return Retry([&](pqxx::connection& c) {
      pqxx::read_transaction t(c);
      return t.exec_params("SELECT count(*) FROM results WHERE received >= $1", since)[0][0]
          .as<int64_t>();
    });
  }

  bool Remove(int64_t id) override {
    return Retry([&](pqxx::connection& c) {
      pqxx::work w(c);
      const auto r = w.exec_params("DELETE FROM results WHERE id = $1", id);
      w.commit();
      return r.affected_rows() > 0;
    });
  }

  void Block(const std::string& address) override {
    Retry([&](pqxx::connection& c) {
      pqxx::work w(c);
      w.exec_params(
          "INSERT INTO blocked (address, since) VALUES ($1, extract(epoch from now())::bigint) "
          "ON CONFLICT (address) DO NOTHING",
          address);
      w.commit();
      return 0;
    });
  }

  bool IsBlocked(const std::string& address) override {
    return Retry([&](pqxx::connection& c) {
      pqxx::read_transaction t(c);
      return !t.exec_params("SELECT 1 FROM blocked WHERE address = $1", address).empty();
    });
  }

  int SchemaVersion() override {
    return Retry([&](pqxx::connection& c) {
      pqxx::read_transaction t(c);
      return t.exec("SELECT max(version) FROM schema_version")[0][0].as<int>();
    });
  }

 private:
  struct Link {
    std::mutex Mutex;
    std::unique_ptr<pqxx::connection> Connection;
  };

  void Connect(Link& link) {
    try {
      link.Connection = std::make_unique<pqxx::connection>(url_);
    } catch (const std::exception& e) {
      throw std::runtime_error(std::string("cannot connect to the database: ") + e.what());
    }
  }

  // Runs `op` on the connection; when the connection turns out to be lost, connects again and
  // runs it once more. A result is only ever answered after its commit, so a retried insert
  // whose first commit did reach the database is caught by the duplicate check.
  template <typename Op>
  std::invoke_result_t<Op&, pqxx::connection&> Retry(Op op) {
    Link& link = *links_[next_++ % links_.size()];
    std::lock_guard lock(link.Mutex);
    try {
      if (!link.Connection) Connect(link);
      return op(*link.Connection);
    } catch (const pqxx::broken_connection&) {
      link.Connection.reset();
      Connect(link);
      return op(*link.Connection);
    }
  }

  void Upgrade() {
    Retry([&](pqxx::connection& c) {
      pqxx::work w(c);
      w.exec("SELECT pg_advisory_xact_lock(7261001)");  // one upgrader at a time
      w.exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
      const int have =
          w.exec("SELECT coalesce(max(version), 0) FROM schema_version")[0][0].as<int>();
      if (have > kSteps)
        throw std::runtime_error("the database has schema " + std::to_string(have) +
                                 ", newer than this server's " + std::to_string(kSteps));
      for (int step = have; step < kSteps; ++step) {
        w.exec(kSchemaSteps[step]);
        w.exec_params("INSERT INTO schema_version (version) VALUES ($1)", step + 1);
      }
      w.commit();
      return 0;
    });
  }

  std::string url_;
  std::vector<std::unique_ptr<Link>> links_;
  std::atomic<size_t> next_{0};
};

}  // namespace

std::unique_ptr<ResultStore> OpenPostgresStore(const std::string& url) {
  return std::make_unique<PostgresStore>(url);
}

}  // namespace velbrix::scores
