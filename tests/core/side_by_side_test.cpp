// Two pieces of work done side by side fail as if done one after the other, and both are
// always done to the end before the call returns.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>

#include "core/side_by_side.h"

namespace velbrix {
namespace {

TEST(RunSideBySide, BothRunAndTheFirstFailureInOrderComesOut) {
  struct Case {
    bool FirstFails, SecondFails;
    const char* Expected;  // the message that comes out, or null for none
  };
  const Case cases[] = {
      {false, false, nullptr},
      {true, false, "first"},
      {false, true, "second"},
      {true, true, "first"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("first fails: ") + (c.FirstFails ? "yes" : "no") +
                 ", second fails: " + (c.SecondFails ? "yes" : "no"));
    // Each side writes its own half; the sum is read once both are done.
    int firstDone = 0;
    int secondDone = 0;
    std::string caught;
    try {
      RunSideBySide(
          [&] {
            firstDone = 1;
            if (c.FirstFails) throw std::runtime_error("first");
          },
          [&] {
            secondDone = 1;
            if (c.SecondFails) throw std::runtime_error("second");
          });
    } catch (const std::runtime_error& e) {
      caught = e.what();
    }
    EXPECT_EQ(caught, c.Expected ? c.Expected : "");
    EXPECT_EQ(firstDone + secondDone, 2);
  }
}

// The second piece runs while the first one waits for it: they really are side by side.
TEST(RunSideBySide, TheSecondRunsWhileTheFirstRuns) {
  std::atomic<bool> secondStarted{false};
  bool seen = false;
  RunSideBySide(
      [&] {
        for (int i = 0; i < 2000000 && !secondStarted; ++i)
          std::this_thread::yield();
        seen = secondStarted;
      },
      [&] { secondStarted = true; });
  EXPECT_TRUE(seen);
}

// Work set aside runs while the caller goes on, is waited for by Finish, and its error comes out
// of Finish once: the second call has nothing more to say, and new work can start.
TEST(WorkAside, RunsWhileTheCallerGoesOnAndItsErrorComesOutOfFinishOnce) {
  std::atomic<bool> callerWent{false};
  bool workSawCaller = false;
  WorkAside aside;
  EXPECT_FALSE(aside.Pending());
  aside.Start([&] {
    for (int i = 0; i < 2000000 && !callerWent; ++i)
      std::this_thread::yield();
    workSawCaller = callerWent;
    throw std::runtime_error("broken");
  });
  EXPECT_TRUE(aside.Pending());
  callerWent = true;
  EXPECT_THROW(
      {
        try {
          aside.Finish();
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "broken");
          throw;
        }
      },
      std::runtime_error);
  EXPECT_TRUE(workSawCaller);
  EXPECT_FALSE(aside.Pending());
  EXPECT_NO_THROW(aside.Finish());

  int done = 0;
  aside.Start([&] { done = 1; });
  aside.Finish();
  EXPECT_EQ(done, 1);
}

// Work never asked for is still waited for when its owner goes: it never outlives what it uses.
TEST(WorkAside, GoingAwayWaitsForTheWork) {
  std::atomic<int> done{0};
  {
    WorkAside aside;
    aside.Start([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      done = 1;
      throw std::runtime_error("nobody asked");
    });
  }
  EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace velbrix
