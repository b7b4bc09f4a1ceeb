/*
 * Keeps one trace for the whole process, made on first use, with its flag read from the
 * environment at that moment. Each mark prints, under the trace's lock, the time since the first
 * mark and since the previous one.
 */
#include "core/startup_trace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace velbrix {

namespace {

struct Trace {
  bool On = std::getenv("VELBRIX_STARTUP_TRACE") != nullptr;
  std::mutex Lock;
  std::chrono::steady_clock::time_point First;
  std::chrono::steady_clock::time_point Last;
  bool Started = false;
};

Trace& TheTrace() {
  static Trace trace;
  return trace;
}

}  // namespace

bool StartupTraceOn() {
  return TheTrace().On;
}

void StartupMark(const char* what) {
  Trace& trace = TheTrace();
  if (!trace.On) return;
  const auto now = std::chrono::steady_clock::now();
  const std::lock_guard lock(trace.Lock);
  if (!trace.Started) {
    // The first mark to take the lock sets both times to its own, so its line shows 0 and +0.
    trace.First = trace.Last = now;
    trace.Started = true;
  }
  using Ms = std::chrono::duration<double, std::milli>;
  std::fprintf(stderr, "startup: %8.2f ms  (+%6.2f)  %s\n", Ms(now - trace.First).count(),
               Ms(now - trace.Last).count(), what);
  trace.Last = now;
}

}  // namespace velbrix
