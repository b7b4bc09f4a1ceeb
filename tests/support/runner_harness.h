#pragma once

// The real velbrix-run binary, run in a working folder of its own (the generated pictures,
// sounds and music linked in, "Data/Save" empty at first), with its trace read back as rows of
// named fields.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/command_output.h"

namespace velbrix::testing {

using TraceRow = std::map<std::string, std::string>;

struct RunnerResult {
  int Status = -1;
  std::string Output;  // standard output and error
  std::vector<TraceRow> Trace;
};

class RunnerFolder {
 public:
  RunnerFolder() {
    namespace fs = std::filesystem;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::path(::testing::TempDir()) / ("velbrix-run-" + std::to_string(getpid()) + "-" +
                                                info->test_suite_name() + "-" + info->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "Data");
    for (const char* sub : {"Res", "Music"}) {
      fs::create_directory_symlink(fs::path(VELBRIX_DATA_DIR) / "Data" / sub,
                                   folder_ / "Data" / sub);
    }
  }
  ~RunnerFolder() { std::filesystem::remove_all(folder_); }
  RunnerFolder(const RunnerFolder&) = delete;
  RunnerFolder& operator=(const RunnerFolder&) = delete;

  const std::filesystem::path& Path() const { return folder_; }

  // Runs the runner on this folder with `script` as its input (none when empty) and the
  // further `args`; the trace is read back.
  RunnerResult Run(const std::string& script, const std::string& args) {
    std::string command = std::string(VELBRIX_RUNNER) + " --data " + folder_.string();
    if (!script.empty()) {
      std::ofstream(folder_ / "input.script") << script;
      command += " --input " + (folder_ / "input.script").string();
    }
    const auto trace = folder_ / "trace.tsv";
    std::filesystem::remove(trace);
    command += " --trace " + trace.string() + " " + args + " 2>&1";
    RunnerResult r;
    const CommandOutput run = RunCommand(command);
    if (!run.Started) return r;
    r.Output = run.Output;
    const int status = run.WaitStatus;
    r.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.Trace = ReadTrace(trace);
    return r;
  }

  // A file below the folder, by its path with slashes.
  std::string Read(const std::string& path) const {
    std::ifstream in(folder_ / path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  static std::vector<TraceRow> ReadTrace(const std::filesystem::path& path) {
    std::ifstream in(path);
    auto split = [](const std::string& s) {
      std::vector<std::string> out;
      std::stringstream ss(s);
      for (std::string f; std::getline(ss, f, '\t');)
        out.push_back(f);
      if (!s.empty() && s.back() == '\t') out.push_back("");
      return out;
    };
    std::string line;
    std::vector<std::string> names;
    if (std::getline(in, line)) names = split(line);
    std::vector<TraceRow> rows;
    while (std::getline(in, line)) {
      const auto fields = split(line);
      TraceRow row;
      for (size_t i = 0; i < names.size() && i < fields.size(); ++i)
        row[names[i]] = fields[i];
      rows.push_back(row);
    }
    return rows;
  }

 private:
  std::filesystem::path folder_;
};

}  // namespace velbrix::testing
