#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/call_site.h"
#include "core/data_root.h"
#include "core/side_by_side.h"
#include "media/audio.h"
#include "media/picture_collection.h"
#include "media/wave_collection.h"
#include "online/score_submission.h"
#include "platform/platform.h"
#include "race/race.h"
#include "screens/dialog_windows.h"
#include "screens/screen_table.h"
#include "screens/text_styles.h"
#include "shell/form_host.h"
#include "shell/frame_timer.h"
#include "shell/game_state.h"
#include "sprites/dx_sprite_engine.h"
#include "sprites/game_services.h"
#include "sprites/sprite_pool.h"

namespace velbrix {

class TScrollBackground;

// The main form: the one window of the game. It owns the game's components and its state, and
// handles the frame timer, the keyboard, the mouse and the window's events. It serves its sprites
// and the race what they need of the game.
class TMForm final : public GameServices, public RaceHost {
 public:
  explicit TMForm(Platform& platform);
  ~TMForm();
  TMForm(const TMForm&) = delete;
  TMForm& operator=(const TMForm&) = delete;

  // The start-up sequence: loads the data, sets up the state and the display, enters the main
  // menu. Throws GameError when a data file is missing or broken, or lacks a picture or sound
  // the game needs.
  void FormCreate();
  // The shutdown sequence: the save at the end of the run (SaveRecordsAtExit), then the link
  // file.
  void FormDestroy();
  // Saves the table and the options as the run ends, once: a later call does nothing. A save
  // that fails is reported on standard error and the old files stay.
  void SaveRecordsAtExit();
  bool RecordsSavedAtExit() const { return recordsSavedAtExit_; }
  // The display choice the options file keeps: its own while the run's choice stands.
  uint8_t FullScreenToKeep() const {
    return FullScreenForRun && State.FullScreen == *FullScreenForRun ? fullScreenInFile_
                                                                     : State.FullScreen;
  }

  // A window event, between frames.
  void HandleEvent(const WindowEvent& event);
  // One pass of the idle loop: runs a frame when the frame timer fires. True when it did.
  bool Idle();

  bool Terminated() const { return terminated_; }
  // Ends the application once the current event or frame has returned.
  void Terminate() { terminated_ = true; }
  // The system ends the program (a signal, logging out): as the exit question's "Yes" would,
  // after a result that was waiting for its name has gone into the table. The shutdown then
  // saves the table and the options.
  void SystemQuit();

  // --- Components -----------------------------------------------------------------------------
  Platform& Host;
  // The folder every file of the game is read from and saved under; the working folder unless
  // set before FormCreate.
  DataRoot Root;
  Display& MDXDraw;
  TPictureCollection MDXImageList;   // menu pictures
  TPictureCollection MDXImageList3;  // race pictures
  TWaveCollection MDXWaveList;
  SoundDevice& MDXSound;
  FrameTimer MDXTimer;
  // Memory for the road objects, kept for reuse; it outlives the sprites made from it.
  SpritePool RoadObjectPool;
  TDXSpriteEngine MDXSpriteEngine;
  InputDevice& MDXInput;

  // --- State ----------------------------------------------------------------------------------
  GameState State;
  InputStates Input;  // the device states of this frame
  GameAudio Audio;
  TextStyles Text;
  TScrollBackground* Background = nullptr;
  // The race, from its set-up to its end.
  std::unique_ptr<TRace> Race;
  // A seed for the random generator instead of the clock's, to replay a game.
  std::optional<uint32_t> FixedSeed;
  // Scheme and host of the online high-score server, and the maker's web site.
  std::string ScoreServer = kDefaultScoreServer;
  std::string WebSite = kMakerWebSite;
  // In a race, losing the focus opens the pause, as minimising does; otherwise the game only
  // stands still until it is active again.
  bool PauseOnFocusLoss = false;
  // The race's pictures and the sounds are read on a thread of their own while the first menu
  // frame is made, set before FormCreate; they are waited for where they are first needed, and
  // at the latest when the second frame begins, so a damaged file is reported from there.
  // Otherwise FormCreate reads everything before it returns.
  bool LoadRaceDataAside = false;
  // Waits for what is read aside; throws GameError when one of its files is broken.
  void FinishLoading();
  // The menu's pictures, read before the form was made (the game starts on them before its
  // window), set before FormCreate; FormCreate takes them from here where it would read them,
  // and a broken file comes out of it as ever. Unset: FormCreate reads them itself.
  std::function<TPictureCollection()> TakeMenuPictures;
  // Full screen (1) or a window (0) for this run only, over the options file's choice, set
  // before FormCreate. The file keeps its own choice unless the player switches during the run.
  std::optional<uint8_t> FullScreenForRun;

  // --- Screens ------------------------------------------------------------------------------
  // The form as the screens see it, and the screens of the menus, one row each: the frame, Esc
  // and the buttons go to the row of GameMode.
  FormScreenHost ScreenLink{*this};
  ScreenTable Screens{ScreenLink};

  // --- Frame loop -----------------------------------------------------------------------------
  void MDXTimerTimer(int32_t lagCount);
  // Clears the surface, moves the sprites (when `move`) and draws them.
  void RenderScene(int32_t moveCount, bool move);
  // Ends the frame's text drawing and shows the surface.
  void PresentFrame();
  void MDXDrawInitialize();
  void MDXDrawFinalize();

  // --- Display and cursor ---------------------------------------------------------------------
  void ApplyDisplayMode();
  void ToggleFullScreen();
  void ShowSystemCursor();
  void HideSystemCursor();

  // --- Input (shell/input.cpp) ----------------------------------------------------------------
  void UpdateInputFlags();
  void ResetInputFlags();
  void NavigateVertical(bool wrap);
  void NavigateHorizontal(bool wrap);
  void SelectNext(bool wrap);
  void SelectPrevious(bool wrap);
  void HitTestButtons();
  void ButtonClick(bool silent);
  void FormKeyDown(int32_t key, bool alt, bool ctrl);
  void FormKeyUp(int32_t key);
  void FormKeyPress(uint8_t key);
  void MDXDrawMouseMove(int32_t x, int32_t y);
  void MDXDrawClick();
  void FormCloseQuery();
  void MinimiseCommand();

  // --- Race frame (shell/race_frame.cpp) --------------------------------------------------------
  void RaceFrame(int32_t lagCount);
  void SweepRoadObjects(CallSite caller = CallSite::Here());
  void StartLevel(int32_t n, CallSite caller = CallSite::Here());

  // --- Dialogs (screens/dialog_windows.cpp) -----------------------------------------------------
  DialogWindows Dialogs{ScreenLink};
  void OpenDialog(Dialog n, CallSite caller = CallSite::Here()) { Dialogs.Open(n, caller); }
  void CloseDialog(CallSite caller = CallSite::Here()) { Dialogs.Close(caller); }
  void DialogFrame(int32_t lagCount) { Dialogs.Frame(lagCount); }
  // For sprites: opens dialog n as soon as the walk of the sprite tree that is under way is
  // over (at once when none is), so that no dialog is built or torn down under a walk.
  void RequestDialog(Dialog n) { Dialogs.Request(n); }

  // --- Frame safety -----------------------------------------------------------------------------
  // Carries out what the sprites asked for during the walk that has just finished.
  void CarryOutRequests();
  // Fails with ESpriteWalkError when called from inside a walk of the sprite tree: screens,
  // dialogs and the race are never changed under a walk. The operations that change them take
  // the place they were called from, which the error names.
  void RequireNoWalk(const char* operation, CallSite caller) const;

  // --- Race screen (shell/race_frame.cpp; the race's sprites and instruments are its own) ------
  // The switch into a race: the mode, the music, the cursor, the road picture, the race with its
  // screen, then level 1. EndRace switches back and frees the race.
  void StartRace(CallSite caller = CallSite::Here());
  void EndRace(CallSite caller = CallSite::Here());
  // The race's instruments, when a race is under way.
  void DrawSpeedNeedle();
  void DrawRaceNumbers();
  void UpdateHudPanels();

  // --- Main menu (the table's, screens/main_menu.cpp) ------------------------------------------
  void EnterMainMenu(bool rebuild, MenuEntry argument, CallSite caller = CallSite::Here());
  void RemoveMainMenu(CallSite caller = CallSite::Here());
  // The highlight rule over the screen's buttons, and over the range of the open question.
  void UpdateHighlight();
  void UpdateHighlightRange();

  // --- High scores (shell/saved_records.cpp) -------------------------------------------------
  void ResetHighScores();
  void LoadHighScores();
  void SaveHighScores();
  bool QualifiesForHighScores() const;
  void InsertHighScore();
  void SortHighScores();
  std::string ComputeHighScoreCheck() const;
  bool HighScoreCheckValid() const;

  // --- Options (shell/saved_records.cpp) -------------------------------------------------------
  void LoadOptions();
  void SaveOptions();
  void SaveOptionsAndQuit();

  // --- Score submission and links (shell/form.cpp) --------------------------------------------
  void SubmitScore();
  void OpenUrl(const std::string& url);
  void OpenPlayUrl();

  // The surface the game draws on.
  Surface& DrawSurface() override { return MDXDraw.DrawSurface(); }

  // --- What the sprites ask of the game -------------------------------------------------------
  TSpriteEngine& SpriteTree() override { return MDXSpriteEngine.Engine(); }
  TPictureCollection& MenuPictures() override { return MDXImageList; }
  TPictureCollection& RacePictures() override {
    FinishLoading();
    return MDXImageList3;
  }
  bool InRace() const override { return State.GameMode == modes::kRace; }
  void PlaySound(std::string_view name) override { Audio.PlaySound(name); }
  void StopSound(std::string_view name) override { Audio.StopSound(name); }
  int32_t FrameInterval() const override { return State.FrameInterval; }
  double SpeedFactor() const override { return State.SpeedFactor; }
  int32_t Random(int32_t n) override { return State.Random(n); }

  // --- What the race asks of the game ---------------------------------------------------------
  int32_t& Score() override { return State.Score; }
  int32_t& Lives() override { return State.Lives; }
  void RequestGameOver() override;
  int32_t Level() const override { return State.Level; }
  int32_t TimeLeft() const override { return State.TimeLeft; }
  void SetFigureStyle(FigureStyle style) override;
  void DrawFigure(Surface& surface, std::string_view text, int32_t x, int32_t y) override {
    Text.DrawText(surface, text, x, y, false);
  }
  void DrawFigureCentred(Surface& surface, std::string_view text, int32_t x, int32_t y) override {
    Text.DrawTextCentred(surface, text, x, y, true, true);
  }

 private:
  bool terminated_ = false;
  bool recordsSavedAtExit_ = false;
  bool framePresented_ = false;   // the first frame has been presented
  bool frameRun_ = false;         // a frame has run
  WorkAside loadAside_;           // the race's pictures and the sounds, when read aside
  uint8_t fullScreenInFile_ = 0;  // the options file's choice, under FullScreenForRun
};

// The menu's pictures read below a data root on a thread of their own, from the moment the
// object is made: for a form's TakeMenuPictures, so that they are decoded while the platform
// starts.
class MenuPicturesAhead {
 public:
  explicit MenuPicturesAhead(const DataRoot& root);
  // Waits for them; throws GameError when their file is missing or broken. Once only.
  TPictureCollection Take();

 private:
  std::string file_;
  TPictureCollection pictures_;
  WorkAside aside_;  // last: it goes first, waiting for the work on the two above
};

// The form's table and options read from, and written to, the save files below its data root.
void LoadRecords(TMForm& form);
[[nodiscard]] bool SaveRecords(TMForm& form);

}  // namespace velbrix
