/*
 * FormScreenHost gives the screens the game through the ScreenHost interface by forwarding every
 * call to the TMForm it holds. Getters hand out parts of the form's State, Input, Audio and Text.
 * Actions go to the form's own methods or to its sprite engine, timer and screen table. The host
 * keeps no state of its own, so each call reads or changes the form directly.
 */
#include "shell/form_host.h"

#include "race/scroll_background.h"
#include "screens/main_menu.h"
#include "screens/menu_button.h"
#include "shell/form.h"
#include "sprites/caption_sprite.h"

namespace velbrix {

// Screens and Options return the same State object, seen through its ScreenState and StoredOptions
// bases, so a write through one is seen through the other.
ScreenState& FormScreenHost::Screens() {
  return form_.State;
}

StoredOptions& FormScreenHost::Options() {
  return form_.State;
}

const HighScoreTable& FormScreenHost::HighScores() {
  return form_.State.HighScores;
}

const InputStates& FormScreenHost::Input() {
  return form_.Input;
}

int32_t FormScreenHost::FrameInterval() {
  return form_.State.FrameInterval;
}

const std::string& FormScreenHost::WebSite() {
  return form_.WebSite;
}

const std::string& FormScreenHost::ScoreServer() {
  return form_.ScoreServer;
}

GameAudio& FormScreenHost::Audio() {
  return form_.Audio;
}

TextStyles& FormScreenHost::Text() {
  return form_.Text;
}

// Returns null while MDXDraw reports it cannot draw, so a screen can skip drawing; DrawSurface
// below returns the surface without that check.
Surface* FormScreenHost::DrawingSurface() {
  return form_.MDXDraw.CanDraw() ? &form_.DrawSurface() : nullptr;
}

Surface& FormScreenHost::DrawSurface() {
  return form_.DrawSurface();
}

void FormScreenHost::ShowSystemCursor() {
  form_.ShowSystemCursor();
}

void FormScreenHost::HideSystemCursor() {
  form_.HideSystemCursor();
}

// Answers from the edge flags that UpdateInputFlags sets only on the frame a key goes down, not
// from whether it is held; Finish reads EscPressed, and any other key gives false.
bool FormScreenHost::Pressed(InputState key) {
  const GameState& s = form_.State;
  switch (key) {
    case InputState::Pause:
      return s.PausePressed != 0;
    case InputState::Finish:
      return s.EscPressed != 0;
    case InputState::Yes:
      return s.YesPressed != 0;
    case InputState::No:
      return s.NoPressed != 0;
    default:
      return false;
  }
}

// The caption is made with new, and this host keeps no pointer to it.
TCaptionSprite* FormScreenHost::NewCaption(const std::string& image, bool forceRes3) {
  return new TCaptionSprite(form_, image, forceRes3);
}

// The button is made with new on the form's sprite engine and image list; this host keeps no
// pointer to it.
TMenuButton* FormScreenHost::NewButton(const std::string& activeImage,
                                       const std::string& inactiveImage, int32_t activePattern,
                                       int32_t inactivePattern, double x, double y) {
  return new TMenuButton(&form_.MDXSpriteEngine.Engine(), form_.MDXImageList, activeImage,
                         inactiveImage, activePattern, inactivePattern, x, y);
}

void FormScreenHost::SetBackground(const std::string& image) {
  // Without a background sprite the call does nothing; the image is looked up by name in
  // MDXImageList.
  if (form_.Background != nullptr)
    form_.Background->SetImage(&FindImage(form_.MDXImageList, image));
}

void FormScreenHost::RenderScene(int32_t moveCount, bool move) {
  form_.RenderScene(moveCount, move);
}

void FormScreenHost::PresentFrame() {
  form_.PresentFrame();
}

void FormScreenHost::SetFramesRunning(bool running) {
  form_.MDXTimer.SetEnabled(running);
}

void FormScreenHost::RequireNoWalk(const char* operation, CallSite caller) {
  form_.RequireNoWalk(operation, caller);
}

bool FormScreenHost::InSpriteWalk() {
  return form_.MDXSpriteEngine.Engine().Walking();
}

void FormScreenHost::NavigateVertical(bool wrap) {
  form_.NavigateVertical(wrap);
}

void FormScreenHost::NavigateHorizontal(bool wrap) {
  form_.NavigateHorizontal(wrap);
}

void FormScreenHost::UpdateHighlight() {
  form_.UpdateHighlight();
}

void FormScreenHost::UpdateHighlightRange() {
  form_.UpdateHighlightRange();
}

void FormScreenHost::ButtonClick(bool silent) {
  form_.ButtonClick(silent);
}

void FormScreenHost::OpenScreen(int32_t mode) {
  form_.Screens.At(mode).Open();
}

MainMenuScreen& FormScreenHost::MainMenu() {
  return form_.Screens.MainMenu();
}

void FormScreenHost::OpenDialog(Dialog n) {
  form_.OpenDialog(n);
}

void FormScreenHost::OpenUrl(const std::string& url) {
  form_.OpenUrl(url);
}

void FormScreenHost::ToggleFullScreen() {
  form_.ToggleFullScreen();
}

// The main menu is removed before the car is stored, and StartRace runs only after SelectedCar
// holds the chosen car.
void FormScreenHost::StartGame(int32_t car) {
  form_.RemoveMainMenu();
  form_.State.SelectedCar = car;
  form_.StartRace();
}

int32_t FormScreenHost::Level() {
  return form_.State.Level;
}

int32_t FormScreenHost::Score() {
  return form_.State.Score;
}

std::string& FormScreenHost::PlayerName() {
  return form_.State.PlayerName;
}

bool FormScreenHost::QualifiesForHighScores() {
  return form_.QualifiesForHighScores();
}

// Clearing BombKeysReady makes Enter and Shift have to be seen up again before they can set off
// the mega bomb.
void FormScreenHost::DisarmMegaBomb() {
  form_.State.BombKeysReady = 0;
}

// The race stays owned by the form; the pointer is null when the form holds no race.
TRace* FormScreenHost::Race() {
  return form_.Race.get();
}

void FormScreenHost::DrawSpeedNeedle() {
  form_.DrawSpeedNeedle();
}

void FormScreenHost::SweepRoadObjects(CallSite caller) {
  form_.SweepRoadObjects(caller);
}

void FormScreenHost::StartLevel(int32_t n, CallSite caller) {
  form_.StartLevel(n, caller);
}

void FormScreenHost::EndRace(CallSite caller) {
  form_.EndRace(caller);
}

}  // namespace velbrix
