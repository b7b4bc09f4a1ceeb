#pragma once

// Two pieces of work done at the same time, one of them on a thread of its own, that fail as if
// they had been done one after the other: when both throw, the first one's exception is the one
// that comes out. Meant for start-up work that does not depend on each other (reading the
// pictures while the sounds are made ready).

#include <exception>
#include <functional>
#include <system_error>
#include <thread>
#include <utility>

namespace velbrix {

// Work started on a thread of its own and waited for when its results are first needed: the
// start-up work that the first frame does not draw (the race's pictures, the sounds). Finish
// rethrows what the work threw, once; whatever the work touches must be left alone until then.
class WorkAside {
 public:
  WorkAside() = default;
  WorkAside(const WorkAside&) = delete;
  WorkAside& operator=(const WorkAside&) = delete;
  // Waits for the work; an error nobody asked for goes with it.
  ~WorkAside() {
    if (worker_.joinable()) worker_.join();
  }

  // Starts `work`. When no thread can be started it runs at once, here; an exception it throws
  // still comes out of Finish, as it would have from the thread.
  void Start(std::function<void()> work) {
    Finish();
    pending_ = true;
    work_ = std::move(work);
    try {
      worker_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
      Run();
    }
  }

  // Whether work was started and Finish has not been called since.
  bool Pending() const { return pending_; }

  // Waits until the work is done; rethrows its exception if it threw.
  void Finish() {
    if (!pending_) return;
    pending_ = false;
    if (worker_.joinable()) worker_.join();
    work_ = nullptr;
    if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
  }

 private:
  void Run() {
    try {
      work_();
    } catch (...) {
      error_ = std::current_exception();
    }
  }

  std::function<void()> work_;
  std::thread worker_;
  std::exception_ptr error_;
  bool pending_ = false;
};

// Runs `second` on a new thread while `first` runs on the calling one, and returns when both
// are done. Rethrows the exception of `first` if it threw, else that of `second`. When no thread
// can be started, both run here, one after the other. `second` must not touch what `first`
// touches.
inline void RunSideBySide(const std::function<void()>& first, const std::function<void()>& second) {
  WorkAside aside;
  aside.Start(second);
  try {
    first();
  } catch (...) {
    // The first one's error is the one that comes out, once the second is done.
    try {
      aside.Finish();
    } catch (...) {  // NOLINT(bugprone-empty-catch)
    }
    throw;
  }
  aside.Finish();
}

}  // namespace velbrix
