#include "shell/form.h"

#include <chrono>

#include "content/game_assets.h"
#include "core/numeric.h"
#include "core/side_by_side.h"
#include "core/startup_trace.h"
#include "media/asset_manifest.h"
#include "media/module_check.h"
#include "online/links.h"
#include "race/scroll_background.h"
#include "records/high_scores.h"
#include "screens/main_menu.h"
#include "screens/menu_button.h"

namespace velbrix {

namespace {

// The menu's pictures, below the data root.
constexpr const char* kMenuPictureFile = "Data\\Res\\Res1.dxg";

}  // namespace

TMForm::TMForm(Platform& platform)
    : Host(platform),
      MDXDraw(platform.GetDisplay()),
      MDXSound(platform.GetSound()),
      MDXTimer(platform.GetClock()),
      MDXInput(platform.GetInput()),
      Audio({State.SoundOn, State.MusicOn, [this] { return State.GameMode == modes::kRace; }},
            MDXWaveList, platform.GetMusic(), Root),
      Text(platform.GetText()) {
  MDXDraw.OnInitialize = [this] { MDXDrawInitialize(); };
  MDXDraw.OnFinalize = [this] { MDXDrawFinalize(); };
  MDXSpriteEngine.Engine().AfterWalk = [this] { CarryOutRequests(); };
  Audio.BeforeSounds = [this] { FinishLoading(); };
}

TMForm::~TMForm() {
  // What is still being read aside is waited for; the game is going down, so a broken file
  // found now has nothing left to stop.
  try {
    loadAside_.Finish();
  } catch (...) {  // NOLINT(bugprone-empty-catch)
  }
  // Sprites go first, while the state and the pictures they point at still exist; the display
  // handlers are unhooked so that nothing calls back into a half-destroyed form. A race still
  // under way goes first, with the sprites it holds, then what the screens, the dialogs and the
  // button slots own, each freed by its owner.
  if (Background != nullptr) Background->Race = nullptr;
  Race.reset();
  Screens.Clear();
  Dialogs.Clear();
  FreeButtons(State, 1, slots::kLast);
  delete Background;
  Background = nullptr;
  TSpriteEngine& root = MDXSpriteEngine.Engine();
  while (root.Count() > 0)
    delete root.Items(root.Count() - 1);
  MDXDraw.OnInitialize = nullptr;
  MDXDraw.OnFinalize = nullptr;
  MDXSpriteEngine.Engine().AfterWalk = nullptr;
  MDXSpriteEngine.DisplayFinalized();
  MDXWaveList.Finalize();
}

void TMForm::FormCreate() {
  // The pictures and sounds, with everything the game asks them for: a frame never fails
  // on a missing name or a picture with too few patterns.
  const std::string menuFile = Root.Path(kMenuPictureFile);
  const std::string raceFile = Root.Path("Data\\Res\\Res3.dxg");
  const std::string soundFile = Root.Path("Data\\Res\\Sounds.dxw");
  StartupMark("loading the data");
  const auto menuPictures = [this, menuFile] {
    if (TakeMenuPictures) {
      MDXImageList = TakeMenuPictures();
    } else {
      MDXImageList.LoadFromFile(menuFile);
      RequirePictures(MDXImageList, MenuPictureNeeds(), menuFile);
    }
    StartupMark("menu pictures decoded");
  };
  const auto racePictures = [this, raceFile] {
    MDXImageList3.LoadFromFile(raceFile);
    RequirePictures(MDXImageList3, RacePictureNeeds(), raceFile);
    StartupMark("race pictures decoded");
  };
  const auto sounds = [this, soundFile] {
    MDXWaveList.LoadFromFile(soundFile);
    RequireSounds(MDXWaveList, SoundNeeds(), soundFile);
    if (MDXSound.Initialized()) MDXWaveList.Restore(MDXSound);
    StartupMark("sounds read and handed to the mixer");
  };
  if (LoadRaceDataAside) {
    // The first menu frame draws only the menu's pictures, decoded first on every core; the
    // rest comes in on one of them while the menu is set up and drawn.
    menuPictures();
    loadAside_.Start([racePictures, sounds] {
      racePictures();
      sounds();
    });
  } else {
    // The sounds are read and made ready for the mixer while the pictures are decoded; a
    // damaged picture file is still the one reported when the sound file is damaged too.
    RunSideBySide(
        [&] {
          menuPictures();
          racePictures();
        },
        sounds);
  }
  // The songs too: a damaged one is left out, and the game plays on without it.
  Audio.CheckSongFiles();
  StartupMark("songs checked");
  State.GameMode = modes::kStartUp;
  // A seed from the clock, unless one was fixed to replay a game.
  if (FixedSeed) {
    State.Rng.SetSeed(*FixedSeed);
  } else {
    State.Rng.SetSeed(static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch() /
                                            std::chrono::milliseconds(1)));
  }
  // Nominal timing until the first frame has measured the real rate.
  State.FrameInterval = 15;
  State.SpeedFactor = 1.0;
  // The saved high scores and options; a table that does not match its check is
  // replaced by the default one.
  LoadRecords(*this);
  StartupMark("records read");
  if (FullScreenForRun) {
    fullScreenInFile_ = State.FullScreen;
    State.FullScreen = *FullScreenForRun;
  }
  ApplyDisplayMode();
  StartupMark("display up, picture surfaces made");
  ResetInputFlags();
  Background = new TScrollBackground(*this, "MMBackground");
  EnterMainMenu(true, MenuEntry::Plain);
  StartupMark("main menu entered, its song started");
}

MenuPicturesAhead::MenuPicturesAhead(const DataRoot& root) : file_(root.Path(kMenuPictureFile)) {
  aside_.Start([this] {
    pictures_.LoadFromFile(file_);
    RequirePictures(pictures_, MenuPictureNeeds(), file_);
  });
}

TPictureCollection MenuPicturesAhead::Take() {
  aside_.Finish();
  return std::move(pictures_);
}

void TMForm::FormDestroy() {
  SaveRecordsAtExit();  // the options and the table, as one
  OpenPlayUrl();
  Terminate();
}

void TMForm::SaveRecordsAtExit() {
  if (recordsSavedAtExit_) return;
  recordsSavedAtExit_ = true;
  // A failed save has said so on standard error; there is nothing more to do at the end.
  static_cast<void>(SaveRecords(*this));
}

void TMForm::SystemQuit() {
  // A result on its way into the table goes in first, under the name typed so far. Once the
  // send question is up it is in already.
  GameState& s = State;
  if (s.GameMode == modes::kRace && s.DialogState != Dialog::SendResult &&
      s.DialogState != Dialog::Sending && QualifiesForHighScores()) {
    if (s.PlayerName.empty()) s.PlayerName = kDefaultHighScoreName;
    InsertHighScore();
  }
  Terminate();
}

bool TMForm::Idle() {
  int32_t lagCount = 0;
  if (!MDXTimer.Poll(lagCount)) return false;
  MDXTimerTimer(lagCount);
  return true;
}

// --- Frame loop ---------------------------------------------------------------------------------

void TMForm::MDXTimerTimer(int32_t lagCount) {
  // From the second frame on, everything is in.
  if (frameRun_) FinishLoading();
  frameRun_ = true;
  State.LagCount = lagCount;
  // Start the song again when it has come back to its beginning.
  Audio.UpdateMusic();
  // The devices and the key edges of this frame.
  Input = MDXInput.Sample();
  UpdateInputFlags();
  // The current screen's frame.
  if (IsScreenDialog(State.DialogState)) {
    // The exit and clear dialogs freeze whatever screen they cover.
    DialogFrame(lagCount);
  } else if (State.GameMode == modes::kRace) {
    RaceFrame(lagCount);
  } else if (ScreenRow* row = Screens.Find(State.GameMode); row != nullptr) {
    row->Screen->Frame(lagCount);
  }  // start-up: no screen yet
  // The timing for the next frame.
  SetFrameTiming(State, MDXTimer.FrameRate());
}

void TMForm::CarryOutRequests() {
  Dialogs.OpenRequested();
}

void TMForm::RequireNoWalk(const char* operation, CallSite caller) const {
  RequireOutsideWalk(MDXSpriteEngine.Engine(), operation, caller);
}

void TMForm::RenderScene(int32_t moveCount, bool move) {
  if (!MDXDraw.CanDraw()) return;
  DrawSurface().Fill(0);
  if (move) MDXSpriteEngine.Move(moveCount);
  MDXSpriteEngine.Draw();
}

void TMForm::PresentFrame() {
  if (!MDXDraw.CanDraw()) return;
  MDXDraw.Flip();
  if (!framePresented_) {
    framePresented_ = true;
    StartupMark("first frame presented");
  }
}

void TMForm::FinishLoading() {
  if (!loadAside_.Pending()) return;
  loadAside_.Finish();
  if (MDXDraw.Initialized()) MDXImageList3.Restore();
}

void TMForm::MDXDrawInitialize() {
  MDXImageList.Restore();
  if (!loadAside_.Pending()) MDXImageList3.Restore();  // else once it is in
  MDXSpriteEngine.DisplayInitialized(&DrawSurface());
  MDXTimer.SetEnabled(true);
}

void TMForm::MDXDrawFinalize() {
  FinishLoading();
  MDXTimer.SetEnabled(false);
  MDXSpriteEngine.DisplayFinalized();
  MDXImageList.Finalize();
  MDXImageList3.Finalize();
}

// --- Display and cursor -------------------------------------------------------------------------

void TMForm::ApplyDisplayMode() {
  MDXDraw.Finalize();
  if (State.FullScreen == 1) {
    MDXDraw.SaveWindowPlacement();
    MDXDraw.SetFullScreenOption(true);
  } else {
    // Back to the place the window had before it went full screen, or centred.
    if (!MDXDraw.RestoreWindowPlacement()) MDXDraw.CentreWindow();
    MDXDraw.SetFullScreenOption(false);
  }
  MDXDraw.Initialize();
}

void TMForm::ToggleFullScreen() {
  State.FullScreen = State.FullScreen == 1 ? 0 : 1;
  ApplyDisplayMode();
}

void TMForm::ShowSystemCursor() {
  while (MDXDraw.ShowCursorCount(true) < 1) {
  }
}

void TMForm::HideSystemCursor() {
  while (MDXDraw.ShowCursorCount(false) >= 0) {
  }
}

// --- Input --------------------------------------------------------------------------------------

void TMForm::HandleEvent(const WindowEvent& event) {
  switch (event.Kind) {
    case WindowEventKind::KeyDown:
      FormKeyDown(event.Key, event.Alt, event.Ctrl);
      break;
    case WindowEventKind::KeyUp:
      FormKeyUp(event.Key);
      break;
    case WindowEventKind::Char:
      FormKeyPress(event.Char);
      break;
    case WindowEventKind::MouseMove:
      MDXDrawMouseMove(event.X, event.Y);
      break;
    case WindowEventKind::Click:
    case WindowEventKind::DoubleClick:
      MDXDrawClick();
      break;
    case WindowEventKind::CloseRequest:
      FormCloseQuery();
      break;
    case WindowEventKind::Minimise:
      MinimiseCommand();
      break;
    case WindowEventKind::Restore:
      break;
    case WindowEventKind::FocusLost:
      if (PauseOnFocusLoss) MinimiseCommand();
      MDXTimer.SetActive(false);
      break;
    case WindowEventKind::FocusGained:
      MDXTimer.SetActive(true);
      break;
    case WindowEventKind::Quit:
      SystemQuit();
      break;
  }
}

// --- Screens ------------------------------------------------------------------------------------

void TMForm::EnterMainMenu(bool rebuild, MenuEntry argument, CallSite caller) {
  Screens.MainMenu().Enter(rebuild, argument, caller);
}

void TMForm::RemoveMainMenu(CallSite caller) {
  Screens.MainMenu().Remove(caller);
}

void TMForm::UpdateHighlight() {
  HighlightButtons(State, Audio, 1, State.ButtonCount, &State.SkipHighlightSound);
}

void TMForm::UpdateHighlightRange() {
  HighlightButtons(State, Audio, State.FirstButton, State.LastButton, nullptr);
}

// --- Links and results sent online --------------------------------------------------------------

void TMForm::SubmitScore() {
  SendResult(Host.GetHttp(), ScoreServer, State.PlayerName, State.Score, State.AddText);
}

void TMForm::OpenUrl(const std::string& url) {
  // Whether a browser came up is not reported: the game goes on either way.
  static_cast<void>(Host.GetShell().OpenUrl(url));
}

void TMForm::OpenPlayUrl() {
  // "play.url" in the data folder is a link file; this system opens the address it holds.
  const std::string address = LinkFileAddress(Root.Path("play.url"));
  // Nor is it at the exit.
  if (!address.empty()) static_cast<void>(Host.GetShell().OpenUrl(address));
}

}  // namespace velbrix
