#pragma once

// Two pieces of work done at the same time, one of them on a thread of its own, that fail as if
// they had been done one after the other: when both throw, the first one's exception is the one
// that comes out. Meant for start-up work that does not depend on each other (reading the
// pictures while the sounds are made ready).

#include <exception>
#include <functional>
#include <system_error>
#include <thread>

namespace velbrix {

// Runs `second` on a new thread while `first` runs on the calling one, and returns when both
// are done. Rethrows the exception of `first` if it threw, else that of `second`. When no thread
// can be started, `second` simply runs after `first`. `second` must not touch what `first`
// touches.
inline void RunSideBySide(const std::function<void()>& first, const std::function<void()>& second) {
  std::exception_ptr secondError;
  std::thread worker;
  try {
    worker = std::thread([&] {
      try {
        second();
      } catch (...) {
        secondError = std::current_exception();
      }
    });
  } catch (const std::system_error&) {
    first();
    second();
    return;
  }
  std::exception_ptr firstError;
  try {
    first();
  } catch (...) {
    firstError = std::current_exception();
  }
  worker.join();
  if (firstError) std::rethrow_exception(firstError);
  if (secondError) std::rethrow_exception(secondError);
}

}  // namespace velbrix
