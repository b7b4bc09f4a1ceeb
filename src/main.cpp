// Velbrix: drive up the endless road, dodge and shoot the traffic, beat the clock.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/startup_trace.h"
#include "platform/large_buffers.h"
#include "platform/quit_signals.h"
#include "platform/sdl/sdl_entry.h"
#include "records/settings.h"
#include "shell/application.h"
#include "shell/command_line.h"
#include "shell/game_folders.h"

int main(int argc, char** argv) {
  velbrix::StartupMark("main entered");
  velbrix::PutLargeBuffersOnHugePages();
  velbrix::IgnoreFileSizeSignal();
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  velbrix::CommandLine line;
  std::string error;
  if (!velbrix::ParseCommandLine(args, line, error)) {
    std::fprintf(stderr, "Velbrix: %s\nTry \"velbrix --help\".\n", error.c_str());
    return 2;
  }
  if (line.Help) {
    std::fputs(velbrix::kGameUsage, stdout);
    return 0;
  }
  if (line.Version) {
    std::printf("Velbrix %s\n", velbrix::GameVersion());
    return 0;
  }
  std::error_code ec;
  if (!line.DataDir.empty() && !std::filesystem::is_directory(line.DataDir, ec)) {
    std::fprintf(stderr, "Velbrix: --data \"%s\" is no folder\n", line.DataDir.c_str());
    return 2;
  }
  // The data of a portable copy or the build folder, or else of the install; the player's
  // files beside it, or in the player's own folder when it is installed.
  const velbrix::GameFolders folders = velbrix::FindGameFolders(velbrix::StartPlaces{
      .WorkingFolder = std::filesystem::current_path(ec).string(),
      .ProgramFolder = velbrix::ProgramFolder(),
      .DataOption = line.DataDir,
      .InstalledData = VELBRIX_INSTALLED_DATA,
      .InstalledDataFromProgram = VELBRIX_INSTALLED_DATA_FROM_PROGRAM,
      .UserFolder = velbrix::ThisPlayersFolder,
      .Writable = {},
  });
  if (folders.From == velbrix::GameFolders::Source::Nowhere) {
    std::fprintf(stderr, "Velbrix: %s\n", folders.Message.c_str());
    velbrix::ShowErrorBox("Velbrix", folders.Message);
    return 1;
  }
  if (!folders.Message.empty()) std::fprintf(stderr, "Velbrix: %s\n", folders.Message.c_str());
  const velbrix::DataRoot& root = folders.Root;

  // The menu's pictures are decoded while SDL starts and the window is made.
  velbrix::MenuPicturesAhead menuPictures(root);

  // The player's settings; a damaged line has been reported and its default is used. A game
  // that cannot start writes nothing: a missing file is made once the window is there. A file
  // the game refused is never written over, and a game with nowhere to keep its files has none.
  const std::string settingsFile = root.Path(velbrix::kSettingsFile);
  const bool keepsSettings = !settingsFile.empty();
  velbrix::PlayerSettings saved;
  velbrix::SettingsFileRead settingsRead;
  const bool settingsFound = keepsSettings && std::filesystem::exists(settingsFile, ec);
  if (settingsFound) velbrix::LoadSettingsFile(settingsFile, saved, &settingsRead);
  const velbrix::PlayerSettings run = velbrix::SettingsForRun(saved, line);

  std::unique_ptr<velbrix::Platform> platform;
  try {
    platform = velbrix::CreateSdlPlatform(velbrix::SdlStartSettings{
        .WindowWidth = run.WindowWidth,
        .WindowHeight = run.WindowHeight,
        .IntegerScale = run.Scale == velbrix::Scaling::Integer,
        .EffectsVolume = run.MasterVolume * run.EffectsVolume / 100,
        .MusicVolume = run.MasterVolume * run.MusicVolume / 100,
        .Controls = run.Controls,
        .OnWindowTooLarge =
            [&](velbrix::ScreenArea largest) {
              std::fputs(velbrix::WindowTooLargeText(settingsFile, settingsRead.KeyLines,
                                                     run.WindowWidth, run.WindowHeight, largest)
                             .c_str(),
                         stderr);
            },
    });
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Velbrix: %s\n", e.what());
    return 1;
  }
  if (keepsSettings && !settingsFound) velbrix::LoadSettingsFile(settingsFile, saved);
  try {
    velbrix::RunGame(*platform, root, [&](velbrix::TMForm& form) {
      form.ScoreServer = run.ScoreServer;
      form.PauseOnFocusLoss = run.PauseOnFocusLoss;
      form.LoadRaceDataAside = true;
      form.TakeMenuPictures = [&] { return menuPictures.Take(); };
      if (line.FullScreen) form.FullScreenForRun = *line.FullScreen ? 1 : 0;
    });
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Velbrix: %s\n", e.what());
    velbrix::ShowErrorBox("Velbrix", e.what());
    return 1;
  }
  // What the player changed while playing (the window's size) is kept for the next run.
  velbrix::PlayerSettings kept = saved;
  velbrix::LastWindowSize(*platform, kept.WindowWidth, kept.WindowHeight);
  if (keepsSettings && !settingsRead.Refused && kept != saved &&
      !velbrix::SaveSettingsFile(settingsFile, kept, error)) {
    std::fprintf(stderr, "Velbrix: the settings could not be saved in %s: %s\n",
                 settingsFile.c_str(), error.c_str());
  }
  return 0;
}
