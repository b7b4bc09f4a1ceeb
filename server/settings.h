#pragma once

// The server's settings: the defaults, then a settings file, then the environment
// (VELBRIX_SCORES_*), then the command line; the later wins.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace velbrix::scores {

struct Settings {
  std::string Host = "127.0.0.1";
  int Port = 8080;
  std::string Database = "sqlite:velbrix-scores.db";
  int Threads = 64;                 // connections served side by side
  int ResultsPerMinute = 10;        // per sending address
  int DuplicateWindowSeconds = 60;  // the same result from the same address is stored once
  int32_t MaxScore = 10'000'000;    // above what a game reaches
  int RequestSeconds = 5;           // for a whole request to arrive, headers included
  int MaxRequestBytes = 8192;       // request line, headers and body together
  bool SqliteSyncFull = true;       // "full" or "normal": see SqliteSync in store.h
};

// What the command line asked for.
struct Invocation {
  enum class Action { Serve, Remove, Block, Help, Version } Do = Action::Serve;
  std::string Argument;  // the result's number or the address, for the admin actions
  Settings Values;
};

// Reads "key = value" lines ('#' comments) into settings; an unknown key or a bad value throws
// with the file's name and the line's number.
void ApplySettingsFile(const std::string& path, Settings& settings);
// VELBRIX_SCORES_LISTEN, _DATABASE, _THREADS, _RESULTS_PER_MINUTE, _DUPLICATE_WINDOW,
// _MAX_SCORE, _REQUEST_SECONDS, _MAX_REQUEST_BYTES, _SQLITE_SYNC; and _CONFIG names a settings
// file.
void ApplyEnvironment(const std::map<std::string, std::string>& env, Settings& settings);
// One setting by its file key ("listen", "database", ...); throws on a bad value.
void ApplySetting(const std::string& key, const std::string& value, Settings& settings);

// The whole order: defaults, --config FILE (or VELBRIX_SCORES_CONFIG), environment, options.
// Throws with a message on anything it cannot take.
Invocation ParseInvocation(const std::vector<std::string>& args,
                           const std::map<std::string, std::string>& env);

std::string UsageText();

}  // namespace velbrix::scores
