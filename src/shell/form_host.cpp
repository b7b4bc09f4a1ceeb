#include "shell/form_host.h"

#include "race/scroll_background.h"
#include "screens/main_menu.h"
#include "screens/menu_button.h"
#include "shell/form.h"
#include "sprites/caption_sprite.h"

namespace velbrix {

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

Surface* FormScreenHost::DrawingSurface() {
  return form_.MDXDraw.CanDraw() ? &form_.DrawSurface() : nullptr;
}

TCaptionSprite* FormScreenHost::NewCaption(const std::string& image, bool forceRes3) {
  return new TCaptionSprite(form_, image, forceRes3);
}

TMenuButton* FormScreenHost::NewButton(const std::string& activeImage,
                                       const std::string& inactiveImage, int32_t activePattern,
                                       int32_t inactivePattern, double x, double y) {
  return new TMenuButton(&form_.MDXSpriteEngine.Engine(), form_.MDXImageList, activeImage,
                         inactiveImage, activePattern, inactivePattern, x, y);
}

void FormScreenHost::SetBackground(const std::string& image) {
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

void FormScreenHost::NavigateVertical(bool wrap) {
  form_.NavigateVertical(wrap);
}

void FormScreenHost::NavigateHorizontal(bool wrap) {
  form_.NavigateHorizontal(wrap);
}

void FormScreenHost::UpdateHighlight() {
  form_.UpdateHighlight();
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

void FormScreenHost::StartGame(int32_t car) {
  form_.RemoveMainMenu();
  form_.State.SelectedCar = car;
  form_.StartRace();
}

}  // namespace velbrix
