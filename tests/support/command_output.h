#pragma once

// A shell command run to its end, with what it wrote to standard output and its wait status.

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace velbrix::testing {

struct CommandOutput {
  bool Started = false;  // the shell could be started
  int WaitStatus = 0;    // as pclose gives it: read with WIFEXITED, WEXITSTATUS, WTERMSIG
  std::string Output;
};

inline CommandOutput RunCommand(const std::string& command) {
  CommandOutput r;
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return r;
  r.Started = true;
  char buf[512];
  while (fgets(buf, sizeof buf, p))
    r.Output += buf;
  r.WaitStatus = pclose(p);
  return r;
}

}  // namespace velbrix::testing
