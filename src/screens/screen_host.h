#pragma once

#include <cstdint>
#include <string>

#include "core/call_site.h"
#include "media/audio.h"
#include "platform/platform.h"
#include "records/high_scores.h"
#include "records/options.h"
#include "screens/screen_state.h"
#include "screens/text_styles.h"

namespace velbrix {

class MainMenuScreen;
class TCaptionSprite;
class TMenuButton;
class TRace;

// What the screens and the dialogs ask of the game: the state they share, the devices, the
// sprites they make, the frame's drawing, the moves from one screen to another, and the game and
// the race that the dialogs cover. The form is the host.
class ScreenHost {
 public:
  virtual ~ScreenHost() = default;

  // --- State --------------------------------------------------------------------------------
  virtual ScreenState& Screens() = 0;
  virtual StoredOptions& Options() = 0;
  virtual const HighScoreTable& HighScores() = 0;
  virtual const InputStates& Input() = 0;
  // The length of the last frame, in ms.
  virtual int32_t FrameInterval() = 0;
  virtual const std::string& WebSite() = 0;
  virtual const std::string& ScoreServer() = 0;

  // --- Devices ------------------------------------------------------------------------------
  virtual GameAudio& Audio() = 0;
  virtual TextStyles& Text() = 0;
  // The surface of this frame; null while the display cannot be drawn on.
  virtual Surface* DrawingSurface() = 0;
  // The surface the game draws on, also while the display cannot show it.
  virtual Surface& DrawSurface() = 0;
  virtual void ShowSystemCursor() = 0;
  virtual void HideSystemCursor() = 0;
  // True when the key (Pause, Finish, Yes or No) went down in this frame; false for any other.
  virtual bool Pressed(InputState key) = 0;

  // --- Sprites ------------------------------------------------------------------------------
  // A caption in the tree: from the race pictures in a race or when `forceRes3`, else from the
  // menu pictures. The caller owns it.
  virtual TCaptionSprite* NewCaption(const std::string& image, bool forceRes3 = false) = 0;
  // A button in the tree, from the menu pictures. The caller owns it.
  virtual TMenuButton* NewButton(const std::string& activeImage, const std::string& inactiveImage,
                                 int32_t activePattern, int32_t inactivePattern, double x,
                                 double y) = 0;
  // The picture behind every screen.
  virtual void SetBackground(const std::string& image) = 0;

  // --- The frame ----------------------------------------------------------------------------
  virtual void RenderScene(int32_t moveCount, bool move) = 0;
  virtual void PresentFrame() = 0;
  virtual void SetFramesRunning(bool running) = 0;
  // Fails when called from inside a walk of the sprite tree.
  virtual void RequireNoWalk(const char* operation, CallSite caller) = 0;
  // True while the sprite tree is being walked.
  virtual bool InSpriteWalk() = 0;

  // --- Buttons ------------------------------------------------------------------------------
  virtual void NavigateVertical(bool wrap) = 0;
  virtual void NavigateHorizontal(bool wrap) = 0;
  virtual void UpdateHighlight() = 0;
  // The highlight over the range FirstButton..LastButton of the open question.
  virtual void UpdateHighlightRange() = 0;
  // Activates the highlighted button, as a click or Enter does.
  virtual void ButtonClick(bool silent) = 0;

  // --- Moves --------------------------------------------------------------------------------
  // Opens the screen of `mode` from the table.
  virtual void OpenScreen(int32_t mode) = 0;
  virtual MainMenuScreen& MainMenu() = 0;
  virtual void OpenDialog(Dialog n) = 0;
  virtual void OpenUrl(const std::string& url) = 0;
  virtual void ToggleFullScreen() = 0;
  // Takes the main menu away and starts a game with car 1..4.
  virtual void StartGame(int32_t car) = 0;

  // --- The game and its race, under the dialogs ---------------------------------------------
  virtual int32_t Level() = 0;
  virtual int32_t Score() = 0;
  virtual std::string& PlayerName() = 0;
  virtual bool QualifiesForHighScores() = 0;
  // Enter and Shift must be let go again before they set off the mega bomb.
  virtual void DisarmMegaBomb() = 0;
  // The race under way; null outside one.
  virtual TRace* Race() = 0;
  virtual void DrawSpeedNeedle() = 0;
  // Frees the road objects that have finished exploding.
  virtual void SweepRoadObjects(CallSite caller) = 0;
  // Sets up level n of the race under way.
  virtual void StartLevel(int32_t n, CallSite caller) = 0;
  // Ends the race with its sprites; the main menu comes next.
  virtual void EndRace(CallSite caller) = 0;
};

}  // namespace velbrix
