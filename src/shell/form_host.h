/*
 * FormScreenHost implements ScreenHost over one TMForm, which it reaches through a reference taken
 * at construction. The screens depend only on the interface, and this class ties it to the form.
 * Because the host stores a reference, it must not outlive the form it was built with.
 */
#pragma once

#include <cstdint>
#include <string>

#include "screens/screen_host.h"

namespace velbrix {

class TMForm;

// The form as the screens see it.
class FormScreenHost : public ScreenHost {
 public:
  // Stores only the reference; nothing of the form is copied or checked here.
  explicit FormScreenHost(TMForm& form) : form_(form) {}

  ScreenState& Screens() override;
  StoredOptions& Options() override;
  const HighScoreTable& HighScores() override;
  const InputStates& Input() override;
  int32_t FrameInterval() override;
  const std::string& WebSite() override;
  const std::string& ScoreServer() override;

  GameAudio& Audio() override;
  TextStyles& Text() override;
  Surface* DrawingSurface() override;
  Surface& DrawSurface() override;
  void ShowSystemCursor() override;
  void HideSystemCursor() override;
  bool Pressed(InputState key) override;

  TCaptionSprite* NewCaption(const std::string& image, bool forceRes3) override;
  TMenuButton* NewButton(const std::string& activeImage, const std::string& inactiveImage,
                         int32_t activePattern, int32_t inactivePattern, double x,
                         double y) override;
  void SetBackground(const std::string& image) override;

  void RenderScene(int32_t moveCount, bool move) override;
  void PresentFrame() override;
  void SetFramesRunning(bool running) override;
  void RequireNoWalk(const char* operation, CallSite caller) override;
  bool InSpriteWalk() override;

  void NavigateVertical(bool wrap) override;
  void NavigateHorizontal(bool wrap) override;
  void UpdateHighlight() override;
  void UpdateHighlightRange() override;
  void ButtonClick(bool silent) override;

  void OpenScreen(int32_t mode) override;
  MainMenuScreen& MainMenu() override;
  void OpenDialog(Dialog n) override;
  void OpenUrl(const std::string& url) override;
  void ToggleFullScreen() override;
  void StartGame(int32_t car) override;

  int32_t Level() override;
  int32_t Score() override;
  std::string& PlayerName() override;
  bool QualifiesForHighScores() override;
  void DisarmMegaBomb() override;
  TRace* Race() override;
  void DrawSpeedNeedle() override;
  void SweepRoadObjects(CallSite caller) override;
  void StartLevel(int32_t n, CallSite caller) override;
  void EndRace(CallSite caller) override;

 private:
  // Not owned: the form must outlive this host.
  TMForm& form_;
};

}  // namespace velbrix
