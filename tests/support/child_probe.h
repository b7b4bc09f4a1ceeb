#pragma once

// Runs a piece of a test in a child process with a deadline, for inputs that could hold the
// game for good (a FIFO) or take gigabytes (a huge file): the child is killed at the deadline,
// so the test itself never hangs, and it reports how long the piece took and how far its peak
// resident memory grew.

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>

namespace velbrix::testing {

struct ProbeResult {
  bool Finished = false;  // false: killed at the deadline, or died
  std::string Output;     // what the piece returned
  std::string Errors;     // what it wrote to standard error
  double Seconds = 0;
  long PeakGrowthKiB = 0;  // how far the peak resident size grew while it ran
};

// Runs `piece` in a child process; an exception it lets out is returned as "exception: <what>".
inline ProbeResult Probe(std::chrono::milliseconds deadline,
                         const std::function<std::string()>& piece) {
  ProbeResult result;
  int report[2], errors[2];
  if (pipe(report) != 0) return result;
  if (pipe(errors) != 0) {
    close(report[0]);
    close(report[1]);
    return result;
  }
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    close(report[0]);
    close(errors[0]);
    dup2(errors[1], 2);
    close(errors[1]);
    const auto peak = [] {
      rusage usage{};
      getrusage(RUSAGE_SELF, &usage);
      return usage.ru_maxrss;
    };
    const long before = peak();
    const auto start = std::chrono::steady_clock::now();
    std::string output;
    try {
      output = piece();
    } catch (const std::exception& e) {
      output = std::string("exception: ") + e.what();
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::fflush(nullptr);
    const std::string text =
        std::to_string(took.count()) + " " + std::to_string(peak() - before) + "\n" + output;
    for (size_t at = 0; at < text.size();) {
      const ssize_t n = write(report[1], text.data() + at, text.size() - at);
      if (n <= 0) break;
      at += static_cast<size_t>(n);
    }
    _exit(0);
  }
  close(report[1]);
  close(errors[1]);
  std::string text;
  const auto end = std::chrono::steady_clock::now() + deadline;
  bool reportOpen = true, errorsOpen = true;
  while (reportOpen || errorsOpen) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd fds[2] = {{reportOpen ? report[0] : -1, POLLIN, 0},
                     {errorsOpen ? errors[0] : -1, POLLIN, 0}};
    if (poll(fds, 2, static_cast<int>(left.count())) <= 0) continue;
    char buf[4096];
    for (int i = 0; i < 2; ++i) {
      if (fds[i].revents == 0) continue;
      const ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        (i == 0 ? text : result.Errors).append(buf, static_cast<size_t>(n));
      } else {
        (i == 0 ? reportOpen : errorsOpen) = false;
      }
    }
  }
  close(report[0]);
  close(errors[0]);
  if (reportOpen || errorsOpen) kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  const size_t line = text.find('\n');
  if (!reportOpen && !errorsOpen && WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
      line != std::string::npos) {
    result.Finished = true;
    std::sscanf(text.c_str(), "%lf %ld", &result.Seconds, &result.PeakGrowthKiB);
    result.Output = text.substr(line + 1);
  }
  return result;
}

}  // namespace velbrix::testing
