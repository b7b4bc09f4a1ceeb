#include "runner/runner.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>

#include "car/my_car.h"
#include "core/data_root.h"
#include "core/durable_file.h"
#include "core/png_io.h"
#include "core/printable.h"
#include "platform/quit_signals.h"
#include "records/high_scores.h"
#include "records/save_file.h"
#include "records/settings.h"
#include "runner/bot.h"
#include "runner/headless_game.h"
#include "runner/invariants.h"
#include "runner/script.h"
#include "runner/soak.h"
#include "shell/application.h"
#include "shell/game_folders.h"

namespace velbrix::runner {

const char* const kRunnerUsage =
    "usage: velbrix-run [--data DIR] [--fps N] [--seed N] [--frames N] [--input FILE]\n"
    "                   [--shot N:FILE.png]... [--trace FILE.tsv] [--score-server URL]\n"
    "                   [--race CAR] [--bot SEED] [--settings FILE]\n";

// Where the random player's results go: nothing listens there, so a send fails at once and
// nothing leaves the machine.
constexpr const char* kBotScoreServer = "http://127.0.0.1:9";

namespace {

template <typename T>
bool ParseNumber(const std::string& text, T& value) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && p == end && !text.empty();
}

RgbImage SurfaceToImage(const Surface& surface) {
  RgbImage image;
  image.Width = surface.Width();
  image.Height = surface.Height();
  image.Pixels.resize(static_cast<size_t>(image.Width) * image.Height);
  const uint16_t* p = surface.Pixels();
  for (size_t i = 0; i < image.Pixels.size(); ++i)
    image.Pixels[i] = Rgb888(p[i]);
  return image;
}

// One column of the trace: its name, as the game calls the value, and how to read it.
struct TraceColumn {
  const char* Name;
  std::function<std::string(TMForm&)> Read;
};

std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

// A column read from the player's car.
std::function<std::string(TMForm&)> CarValue(std::string (*read)(const TMyCarSprite&)) {
  return [read](TMForm& f) {
    const TMyCarSprite* car = f.Race != nullptr ? f.Race->PlayerCar.Get() : nullptr;
    return car != nullptr ? read(*car) : std::string();
  };
}

std::vector<TraceColumn> TraceColumns() {
  return {
      {"GameMode", [](TMForm& f) { return std::to_string(f.State.GameMode); }},
      {"DialogState", [](TMForm& f) { return std::to_string(DialogNumber(f.State.DialogState)); }},
      {"Selected", [](TMForm& f) { return std::to_string(f.State.Selected); }},
      {"ButtonCount", [](TMForm& f) { return std::to_string(f.State.ButtonCount); }},
      {"FrameRate", [](TMForm& f) { return std::to_string(f.State.FrameRate); }},
      {"FrameInterval", [](TMForm& f) { return std::to_string(f.State.FrameInterval); }},
      {"SpeedFactor", [](TMForm& f) { return Num(f.State.SpeedFactor); }},
      {"SpriteTotal",
       [](TMForm& f) { return std::to_string(f.MDXSpriteEngine.Engine().SpriteTotal); }},
      {"Score", [](TMForm& f) { return std::to_string(f.State.Score); }},
      {"Lives", [](TMForm& f) { return std::to_string(f.State.Lives); }},
      {"Level", [](TMForm& f) { return std::to_string(f.State.Level); }},
      {"TimeLeft", [](TMForm& f) { return std::to_string(f.State.TimeLeft); }},
      {"SelectedCar", [](TMForm& f) { return std::to_string(f.State.SelectedCar); }},
      {"PlayerName", [](TMForm& f) { return f.State.PlayerName; }},
      // The player's car, empty while there is none.
      {"Speed", CarValue([](const TMyCarSprite& c) { return Num(c.Speed); })},
      {"X", CarValue([](const TMyCarSprite& c) { return Num(c.X); })},
      {"Distance", CarValue([](const TMyCarSprite& c) { return Num(c.Distance); })},
      {"Energy", CarValue([](const TMyCarSprite& c) { return std::to_string(c.Energy); })},
      {"Status",
       CarValue([](const TMyCarSprite& c) { return std::to_string(CarStatusNumber(c.Status)); })},
      {"Ammo", CarValue([](const TMyCarSprite& c) { return std::to_string(c.Ammo); })},
      {"HasGun", CarValue([](const TMyCarSprite& c) { return std::to_string(c.HasGun); })},
      {"HasGun2", CarValue([](const TMyCarSprite& c) { return std::to_string(c.HasGun2); })},
      {"HasRockets", CarValue([](const TMyCarSprite& c) { return std::to_string(c.HasRockets); })},
      {"HasRockets2",
       CarValue([](const TMyCarSprite& c) { return std::to_string(c.HasRockets2); })},
      {"HasMegaBomb",
       CarValue([](const TMyCarSprite& c) { return std::to_string(c.HasMegaBomb); })},
      // The screens over the menu and the options.
      {"HelpPage", [](TMForm& f) { return std::to_string(f.State.HelpPage); }},
      {"TextEditing", [](TMForm& f) { return std::to_string(f.State.TextEditing); }},
      {"FullScreen", [](TMForm& f) { return std::to_string(f.State.FullScreen); }},
      {"MusicOn", [](TMForm& f) { return std::to_string(f.State.MusicOn); }},
      {"SoundOn", [](TMForm& f) { return std::to_string(f.State.SoundOn); }},
      {"AddText", [](TMForm& f) { return f.State.AddText; }},
  };
}

}  // namespace

bool ParseRunnerArguments(int argc, const char* const* argv, RunnerOptions& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i], value;
    const size_t eq = arg.find('=');
    const bool inlineValue = arg.rfind("--", 0) == 0 && eq != std::string::npos;
    if (inlineValue) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
    }
    auto next = [&]() -> bool {
      if (inlineValue) return true;
      if (i + 1 >= argc) {
        error = arg + " needs a value";
        return false;
      }
      value = argv[++i];
      return true;
    };
    if (arg == "--data") {
      if (!next()) return false;
      o.DataDir = value;
    } else if (arg == "--fps") {
      if (!next()) return false;
      if (!ParseNumber(value, o.Fps) || o.Fps < 1 || o.Fps > 1000) {
        error = "--fps takes a whole number from 1 to 1000, not \"" + value + "\"";
        return false;
      }
    } else if (arg == "--seed") {
      if (!next()) return false;
      if (!ParseNumber(value, o.Seed)) {
        error = "--seed takes a whole number from 0 to 4294967295, not \"" + value + "\"";
        return false;
      }
    } else if (arg == "--frames") {
      if (!next()) return false;
      if (!ParseNumber(value, o.Frames) || o.Frames < 0) {
        error = "--frames takes a whole number of 0 or more, not \"" + value + "\"";
        return false;
      }
    } else if (arg == "--input") {
      if (!next()) return false;
      o.InputFile = value;
    } else if (arg == "--shot") {
      if (!next()) return false;
      const size_t colon = value.find(':');
      int32_t frame = 0;
      if (colon == std::string::npos || !ParseNumber(value.substr(0, colon), frame) || frame < 1 ||
          colon + 1 == value.size()) {
        error = "--shot takes FRAME:FILE.png with a frame from 1, not \"" + value + "\"";
        return false;
      }
      o.Shots.emplace_back(frame, value.substr(colon + 1));
    } else if (arg == "--trace") {
      if (!next()) return false;
      o.TraceFile = value;
    } else if (arg == "--race") {
      if (!next()) return false;
      if (!ParseNumber(value, o.RaceCar) || o.RaceCar < 1 || o.RaceCar > 4) {
        error = "--race takes a car from 1 to 4, not \"" + value + "\"";
        return false;
      }
    } else if (arg == "--bot") {
      if (!next()) return false;
      uint32_t seed = 0;
      if (!ParseNumber(value, seed)) {
        error = "--bot takes a seed from 0 to 4294967295, not \"" + value + "\"";
        return false;
      }
      o.BotSeed = seed;
    } else if (arg == "--settings") {
      if (!next()) return false;
      if (value.empty()) {
        error = "--settings needs a file";
        return false;
      }
      o.SettingsFile = value;
    } else if (arg == "--score-server") {
      if (!next()) return false;
      if (value.rfind("http://", 0) != 0 && value.rfind("https://", 0) != 0) {
        error = "--score-server takes an http:// or https:// address, not \"" + value + "\"";
        return false;
      }
      o.ScoreServer = value;
    } else {
      error = "unknown option \"" + std::string(argv[i]) + "\"";
      return false;
    }
  }
  if (o.BotSeed && !o.InputFile.empty()) {
    error = "--bot and --input cannot be used together";
    return false;
  }
  return true;
}

int RunHeadless(const RunnerOptions& options) {
  namespace fs = std::filesystem;
  InputScript script;
  try {
    if (!options.InputFile.empty()) script = InputScript::Load(options.InputFile);
  } catch (const ScriptError& e) {
    std::fprintf(stderr, "velbrix-run: %s\n", e.what());
    return 2;
  }
  std::map<int32_t, std::vector<std::string>> shots;
  for (const auto& [frame, file] : options.Shots)
    shots[frame].push_back(file);
  const std::string& tracePath = options.TraceFile;

  // The game reads and saves its files below the data folder; "." is the working folder.
  // Without --data the runner looks where the game looks.
  std::error_code ec;
  DataRoot root;
  if (options.DataDir.empty()) {
    const GameFolders folders = FindGameFolders(StartPlaces{
        .WorkingFolder = fs::current_path(ec).string(),
        .ProgramFolder = fs::read_symlink("/proc/self/exe", ec).parent_path().string(),
        .DataOption = "",
        .InstalledData = VELBRIX_INSTALLED_DATA,
        .InstalledDataFromProgram = VELBRIX_INSTALLED_DATA_FROM_PROGRAM,
        .UserFolder = ThisPlayersFolder,
        .Writable = {},
    });
    if (folders.From == GameFolders::Source::Nowhere) {
      std::fprintf(stderr, "velbrix-run: %s\n", folders.Message.c_str());
      return 2;
    }
    if (!folders.Message.empty())
      std::fprintf(stderr, "velbrix-run: %s\n", folders.Message.c_str());
    root = folders.Root;
  } else {
    if (!fs::is_directory(options.DataDir, ec)) {
      if (!ec)
        ec = std::make_error_code(fs::exists(options.DataDir, ec)
                                      ? std::errc::not_a_directory
                                      : std::errc::no_such_file_or_directory);
      std::fprintf(stderr, "velbrix-run: cannot use the data folder \"%s\": %s\n",
                   options.DataDir.c_str(), ec.message().c_str());
      return 2;
    }
    root = DataRoot(options.DataDir == "." ? "" : options.DataDir);
  }

  std::ofstream trace;
  if (!tracePath.empty()) {
    trace.open(tracePath, std::ios::binary);
    if (!trace) {
      std::fprintf(stderr, "velbrix-run: cannot write the trace \"%s\"\n", tracePath.c_str());
      return 2;
    }
  }

  std::optional<PlayerSettings> settings;
  if (!options.SettingsFile.empty()) {
    // A tool reads the file it is given and makes none: a mistyped path is an error.
    if (!fs::exists(options.SettingsFile, ec)) {
      std::fprintf(stderr, "velbrix-run: --settings \"%s\": %s\n",
                   Printable(options.SettingsFile).c_str(),
                   ec ? ec.message().c_str() : "no such file");
      return 2;
    }
    settings.emplace();
    // A damaged line has been reported, and its default stands.
    if (!LoadSettingsFile(options.SettingsFile, *settings)) return 2;
  }
  if (settings) script.SetIntegerScale(settings->Scale == Scaling::Integer);

  try {
    std::optional<HeadlessGame> game;
    // The random player sends its results where nothing answers, unless told otherwise.
    const std::string scoreServer = !options.ScoreServer.empty() ? options.ScoreServer
                                    : settings                   ? settings->ScoreServer
                                    : options.BotSeed            ? kBotScoreServer
                                                                 : "";
    auto start = [&] {
      game.emplace(HeadlessGame::Options{.DataDir = root.Folder(),
                                         .Root = root,
                                         .Fps = options.Fps,
                                         .Seed = options.Seed,
                                         .RealText = true});
      if (!scoreServer.empty()) game->Form->ScoreServer = scoreServer;
      if (settings) game->Form->PauseOnFocusLoss = settings->PauseOnFocusLoss;
      // The race's pictures and the sounds come in while the first menu frame is made, as in
      // the game: the traces show that nothing else changes.
      game->Form->LoadRaceDataAside = true;
      game->Boot();
    };
    // A table already in the data folder is left as it is.
    const bool newTable = !FileReadable(root.Path(kHighScoreFile));
    start();
    if (options.BotSeed && newTable) {
      // Random play seldom beats the default table's lowest 500 points. In a new working folder
      // the player starts from a table of zeros, kept as the game keeps it, so that its results
      // also go through name entry, the table and sending.
      for (int32_t place = 1; place <= kHighScoreEntries; ++place)
        game->Form->State.HighScores[static_cast<size_t>(place)].Score = 0;
      // A save that fails says so; the table of zeros still holds for this run.
      static_cast<void>(SaveRecords(*game->Form));
    }
    if (options.RaceCar != 0) {
      // As the car selection does it: the menu goes, the race comes with the chosen car.
      game->Form->RemoveMainMenu();
      game->Form->State.SelectedCar = options.RaceCar;
      game->Form->StartRace();
    }
    const auto columns = TraceColumns();
    if (trace) {
      trace << "frame";
      for (const auto& c : columns)
        trace << '\t' << c.Name;
      trace << "\tSounds\n";
    }
    // Pictures are taken as they are presented.
    std::vector<std::string> pendingShots;
    bool shotTaken = false;
    // A picture that could not be written makes the run a failure, after it has run its course.
    bool outputLost = false;
    auto takeShot = [&](const Surface& surface) {
      const std::vector<uint8_t> png = EncodePng(SurfaceToImage(surface));
      for (const auto& file : pendingShots) {
        std::string error;
        if (!WriteFileAtomically(file, png, error)) {
          std::fprintf(stderr, "velbrix-run: cannot write \"%s\": %s\n", file.c_str(),
                       error.c_str());
          outputLost = true;
        }
      }
      shotTaken = true;
    };
    auto watchFlips = [&] {
      game->Platform->Screen().OnFlip = [&](const Surface& surface) {
        if (!pendingShots.empty() && !shotTaken) takeShot(surface);
      };
    };
    watchFlips();

    std::optional<RandomPlayer> player;
    if (options.BotSeed) player.emplace(*options.BotSeed);
    SoakFigures figures(options.Frames);
    bool quitSignal = false;
    for (int32_t frame = 1; frame <= options.Frames; ++frame) {
      if (TakeQuitSignal()) {
        // As the real platform does: the signal reaches the game as the system's quit.
        game->Platform->PushEvent({.Kind = WindowEventKind::Quit});
        quitSignal = true;
      }
      if (game->Form->Terminated()) {
        if (!player || quitSignal) break;
        // The player left the game: it shuts down as on exit and starts again, as the player
        // would start it again.
        game->Platform->Screen().OnFlip = nullptr;
        game->Shutdown();
        figures.AddResultsSent(game->Platform->Http().RequestCount());
        game.reset();
        start();
        watchFlips();
        figures.Restarted();
      }
      auto it = shots.find(frame);
      pendingShots = it != shots.end() ? it->second : std::vector<std::string>{};
      shotTaken = false;
      if (player) {
        RandomPlayer::Frame input = player->Next(*game->Form);
        if (input.Minimised) game->Platform->Screen().SetMinimised(*input.Minimised);
        for (const auto& e : input.Events)
          game->Platform->PushEvent(e);
        game->Platform->Keys().Held() = input.Held;
        // What the platform writes down for tests would only pile up over a long run.
        game->Music.ClearEvents();
        game->Platform->Links().Opened.clear();
      } else {
        for (const auto& a : script.WindowActionsAt(frame)) {
          game->Platform->Screen().SetMinimised(a.What == ScriptAction::Minimise);
        }
        for (const auto& e : script.EventsAt(frame))
          game->Platform->PushEvent(e);
        game->Platform->Keys().Held() = script.HeldAt(frame);
      }
      game->Sound.ClearEvents();
      try {
        game->StepFrame();
      } catch (...) {
        // As the game does: the table and the options are kept before the error is reported.
        KeepRecordsAfterFailure(*game->Form);
        throw;
      }
      // A frame that presented nothing (minimised, paused timer) still gets its picture.
      if (!pendingShots.empty() && !shotTaken) takeShot(game->Platform->Screen().DrawSurface());
      if (player) {
        figures.Record(*game->Form, frame);
        // The random player goes where no script goes: everything that holds between frames
        // is checked after each of its frames.
        if (const std::string broken = CheckInvariants(*game->Form); !broken.empty()) {
          std::fprintf(stderr, "velbrix-run: after frame %d: %s\n", frame, broken.c_str());
          return 4;
        }
      }
      if (trace) {
        trace << frame;
        for (const auto& c : columns)
          trace << '\t' << c.Read(*game->Form);
        trace << '\t';
        bool first = true;
        for (const auto& s : game->Sound.Events()) {
          if (s.What == SoundEvent::Stop) continue;
          trace << (first ? "" : ",") << s.Name;
          first = false;
        }
        trace << '\n';
      }
    }
    game->Platform->Screen().OnFlip = nullptr;
    game->Shutdown();
    if (trace.is_open()) {
      trace.close();
      if (trace.fail()) {
        std::fprintf(stderr, "velbrix-run: cannot write the trace \"%s\"\n", tracePath.c_str());
        outputLost = true;
      }
    }
    if (player) {
      figures.AddResultsSent(game->Platform->Http().RequestCount());
      std::fputs(figures.Report().c_str(), stdout);
      // At rest in the main menu the same sprites are alive every time; more means that a
      // screen, a race or a dialog left some behind.
      if (figures.RestSpritesLow() != figures.RestSpritesHigh()) {
        std::fprintf(stderr,
                     "velbrix-run: sprites were left behind: %d to %d at rest in the main menu\n",
                     figures.RestSpritesLow(), figures.RestSpritesHigh());
        return 3;
      }
    }
    if (outputLost) return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "velbrix-run: %s\n", e.what());
    return 1;
  }
  return 0;
}

}  // namespace velbrix::runner
