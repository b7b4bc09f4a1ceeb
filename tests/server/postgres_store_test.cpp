// The store's suite on a PostgreSQL cluster of the test's own, and the store finding its way
// back after the database restarts.

#include <gtest/gtest.h>

#include "postgres_cluster.h"
#include "store.h"
#include "store_suite.h"

namespace velbrix::scores {
namespace {

class PostgresStoreTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { cluster_ = new velbrix::testing::PostgresCluster(); }
  static void TearDownTestSuite() {
    delete cluster_;
    cluster_ = nullptr;
  }
  void SetUp() override {
    if (!cluster_->WhyNot().empty()) GTEST_SKIP() << cluster_->WhyNot();
  }
  static velbrix::testing::PostgresCluster* cluster_;
};
velbrix::testing::PostgresCluster* PostgresStoreTest::cluster_ = nullptr;

TEST_F(PostgresStoreTest, KeepsOrdersAndRemovesResultsAndReconnects) {
  {
    auto store = OpenStore(cluster_->Url());
    testing::RunStoreSuite(*store);
  }
  // Opened again: the schema is there already and nothing is lost.
  auto store = OpenStore(cluster_->Url());
  EXPECT_EQ(store->SchemaVersion(), 3);
  const int64_t before = store->Count(0);
  EXPECT_GT(before, 0);

  ASSERT_TRUE(cluster_->Stop());
  EXPECT_ANY_THROW(store->Count(0)) << "the database is down";
  ASSERT_TRUE(cluster_->Start());
  EXPECT_EQ(store->Add(NewResult{{"back", 1, "x"}, 7000, "10.2.0.1"}, 0), AddOutcome::Stored);
  EXPECT_EQ(store->Count(0), before + 1);
}

}  // namespace
}  // namespace velbrix::scores
