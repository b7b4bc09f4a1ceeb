// The store's behaviour, the same for every kind of database: run on a SQLite file here, and on
// a PostgreSQL cluster of its own where the machine has one.

#include "store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "store_suite.h"

namespace velbrix::scores {
namespace {

namespace fs = std::filesystem;

// Each test gets a folder of its own, named by process id and test name so that parallel runs and
// the tests of one run never share a database; anything an earlier run left there is removed
// first.
fs::path FreshFolder(const std::string& name) {
  const fs::path folder =
      fs::path(::testing::TempDir()) / ("velbrix-scores-" + std::to_string(getpid()) + "-" + name);
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

class SqliteStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = FreshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override { fs::remove_all(folder_); }
  // The address is "sqlite:" and the path of a file in the test's fresh folder, so each test
  // starts on a file that does not exist yet.
  std::string Url() const { return "sqlite:" + (folder_ / "scores.db").string(); }
  fs::path folder_;
};

TEST_F(SqliteStoreTest, KeepsOrdersAndRemovesResults) {
  auto store = OpenStore(Url());
  testing::RunStoreSuite(*store);
}

TEST_F(SqliteStoreTest, ResultsOutliveTheStore) {
  {
    // This store is destroyed when the block ends, before the second one opens the same file, so
    // whatever the second reads back must have been kept in the file.
    auto store = OpenStore(Url());
    store->Add(NewResult{{"Ada", 500, "uk"}, 1000, "10.0.0.1"}, 0);
    store->Block("10.0.0.9");
  }
  auto again = OpenStore(Url());
  const auto rows = again->Best(0, 0, 10);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Name, "Ada");
  EXPECT_TRUE(again->IsBlocked("10.0.0.9"));
}

TEST_F(SqliteStoreTest, UpgradesAnOlderSchemaAndRefusesANewerOne) {
  const std::string path = (folder_ / "scores.db").string();
  // A database as the first schema left it, with a result in it.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE results (id INTEGER PRIMARY KEY, name BLOB NOT NULL,"
                         " score INTEGER NOT NULL, add_text BLOB NOT NULL,"
                         " received INTEGER NOT NULL, address TEXT NOT NULL);"
                         "CREATE INDEX results_best ON results (score DESC, id);"
                         "CREATE INDEX results_sender ON results (address, received);"
                         "INSERT INTO results VALUES (1, 'Old', 77, 'de', 5, '10.0.0.1');"
                         "PRAGMA user_version = 1;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  {
    // Opening this version 1 file must bring it to version 3, keep its one row and make blocking,
    // which the later steps add, work.
    auto store = OpenStore(Url());
    EXPECT_EQ(store->SchemaVersion(), 3);
    EXPECT_EQ(store->Count(0), 1);
    store->Block("10.0.0.2");  // the later steps' tables are there
    EXPECT_TRUE(store->IsBlocked("10.0.0.2"));
  }
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // A schema version beyond the server's must make OpenStore throw a runtime_error that contains
  // "newer"; FAIL is reached only if the file opens.
  sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  try {
    OpenStore(Url());
    FAIL() << "a schema newer than the server's was opened";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("newer"), std::string::npos) << e.what();
  }
}

TEST(OpenStore, RefusesWhatItCannotOpen) {
  // Every address here must throw: an empty one, a sqlite prefix with no path, an unknown scheme,
  // a bare file name with no prefix, and a file in a folder under /proc that does not exist.
  for (const std::string url :
       {"", "sqlite:", "mysql://x", "scores.db", "sqlite:/proc/velbrix-no-such-folder/scores.db"}) {
    EXPECT_THROW(OpenStore(url), std::runtime_error) << url;
  }
}

}  // namespace
}  // namespace velbrix::scores
