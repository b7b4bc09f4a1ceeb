#pragma once

// What every store must do, whatever database holds it. The store given is empty.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "store.h"

namespace velbrix::scores::testing {

inline void RunStoreSuite(ResultStore& store) {
  EXPECT_EQ(store.Count(0), 0);
  EXPECT_TRUE(store.Best(0, 0, 100).empty());

  // 8-bit names and separators are kept byte for byte.
  const std::string odd = std::string("\xE9|=<b>\x80", 7) + std::string(1, '\0');
  struct Row {
    ResultFields Fields;
    int64_t Time;
    const char* Address;
  } rows[] = {
      {{"low", 10, "de"}, 100, "10.0.0.1"},     {{"high", 900, "fr"}, 200, "10.0.0.2"},
      {{odd, 500, "\xFC_"}, 300, "10.0.0.3"},   {{"tie-late", 500, "it"}, 400, "10.0.0.4"},
      {{"recent", 50, "es"}, 5000, "10.0.0.5"},
  };
  for (const Row& r : rows)
    EXPECT_EQ(store.Add(NewResult{r.Fields, r.Time, r.Address}, 0), AddOutcome::Stored);

  auto names = [](const std::vector<StoredResult>& got) {
    std::vector<std::string> n;
    for (const auto& r : got)
      n.push_back(r.Name);
    return n;
  };
  // Best first; among equal scores the earlier result first.
  EXPECT_EQ(names(store.Best(0, 0, 100)),
            (std::vector<std::string>{"high", odd, "tie-late", "recent", "low"}));
  EXPECT_EQ(names(store.Best(0, 1, 2)), (std::vector<std::string>{odd, "tie-late"}));
  EXPECT_EQ(names(store.Best(300, 0, 100)), (std::vector<std::string>{odd, "tie-late", "recent"}));
  EXPECT_EQ(store.Count(0), 5);
  EXPECT_EQ(store.Count(400), 2);
  const StoredResult top = store.Best(0, 0, 1).at(0);
  EXPECT_EQ(top.Score, 900);
  EXPECT_EQ(top.AddText, "fr");
  EXPECT_EQ(top.Time, 200);
  EXPECT_EQ(top.Address, "10.0.0.2");
  EXPECT_EQ(store.Best(0, 1, 1).at(0).AddText, "\xFC_");

  // The same result from the same address within the window is stored once; from another
  // address, or after the window, it is a result of its own.
  const NewResult again{{"recent", 50, "es"}, 5010, "10.0.0.5"};
  EXPECT_EQ(store.Add(again, 4990), AddOutcome::Duplicate);
  EXPECT_EQ(store.Add(NewResult{again.Fields, 5010, "10.0.0.6"}, 4990), AddOutcome::Stored);
  EXPECT_EQ(store.Add(again, 5001), AddOutcome::Stored);
  EXPECT_EQ(store.Add(NewResult{{"recent", 51, "es"}, 5010, "10.0.0.5"}, 0), AddOutcome::Stored);
  EXPECT_EQ(store.Count(0), 8);

  // Results sent side by side are all kept.
  std::vector<std::thread> senders;
  for (int t = 0; t < 8; ++t) {
    senders.emplace_back([&store, t] {
      for (int i = 0; i < 25; ++i)
        store.Add(NewResult{{"t" + std::to_string(t), i, "x"}, 6000, "10.1.0.1"}, 0);
    });
  }
  for (auto& s : senders)
    s.join();
  EXPECT_EQ(store.Count(6000), 200);

  // Administration.
  const int64_t id = top.Id;
  EXPECT_TRUE(store.Remove(id));
  EXPECT_FALSE(store.Remove(id));
  EXPECT_NE(store.Best(0, 0, 1).at(0).Name, "high");
  EXPECT_FALSE(store.IsBlocked("10.0.0.7"));
  store.Block("10.0.0.7");
  store.Block("10.0.0.7");
  EXPECT_TRUE(store.IsBlocked("10.0.0.7"));
  EXPECT_FALSE(store.IsBlocked("10.0.0.70"));
  EXPECT_EQ(store.SchemaVersion(), 3);
}

}  // namespace velbrix::scores::testing
