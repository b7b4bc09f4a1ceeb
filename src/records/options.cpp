#include "records/options.h"

#include "records/high_scores.h"
#include "records/save_file.h"
#include "screens/menu_button.h"
#include "shell/form.h"
#include "sprites/caption_sprite.h"

namespace velbrix {

namespace {

// Where the typed text and its cursor sit on the options screen.
constexpr int32_t kAddTextX = 224;
constexpr int32_t kAddTextY = 296;
constexpr int32_t kCursorX = 225;
constexpr int32_t kCursorY = 300;
constexpr int32_t kCursorBlinkMs = 500;

// Shows `first` or `second` of a pair of pictures; the picture is changed only when the caption
// shows the other one of the pair.
void ShowOneOfPair(TCaptionSprite* caption, const char* first, const char* second, bool showFirst) {
  if (caption == nullptr || caption->Image == nullptr) return;
  const char* want = showFirst ? first : second;
  const char* other = showFirst ? second : first;
  if (caption->Image->Name == other) caption->SetImageByName(want);
}

}  // namespace

std::string OptionsFileText(const GameState& state, const std::string& check) {
  return SaveFileText({state.FullScreen == 1 ? "1" : "0", state.MusicOn == 1 ? "1" : "0",
                       state.SoundOn == 1 ? "1" : "0", state.AddText, check});
}

void TMForm::LoadOptions() {
  const std::string file = Root.Path(kOptionsFile);
  if (!FileReadable(file)) {
    State.FullScreen = 0;
    State.MusicOn = 1;
    State.SoundOn = 1;
    State.AddText = kDefaultAddText;
    return;
  }
  const std::vector<SaveLine> lines = ReadSaveLines(file, 5);
  // Any number but 0 switches on.
  State.FullScreen = ReadSaveNumber(lines[0], 0, file, 1) != 0 ? 1 : 0;
  State.MusicOn = ReadSaveNumber(lines[1], 1, file, 2) != 0 ? 1 : 0;
  State.SoundOn = ReadSaveNumber(lines[2], 1, file, 3) != 0 ? 1 : 0;
  State.AddText = ReadSaveText(lines[3], kDefaultAddText, file, 4);
  State.HighScoreCheck = ReadSaveText(lines[4], "", file, 5);
}

void TMForm::SaveOptions() {
  // Never the options file alone: its check text has to match the table's file. A failed save
  // has said so on standard error, and the game plays on.
  static_cast<void>(SaveRecords(*this));
}

void TMForm::SaveOptionsAndQuit() {
  SaveOptions();
  Terminate();
}

void TMForm::ToggleMusic() {
  const bool wasOn = State.MusicOn == 1;
  State.MusicOn = wasOn ? 0 : 1;
  if (wasOn) Audio.StopMusic();
  if (State.MusicOn == 1) Audio.PlayModeMusic();
}

void TMForm::ToggleSound() {
  // A sound that is playing goes on.
  State.SoundOn = State.SoundOn == 1 ? 0 : 1;
}

void TMForm::ShowOptionsScreen() {
  GameState& s = State;
  s.GameMode = modes::kOptions;
  s.SkipHighlightSound = 0;
  s.ButtonCount = slots::kOptionsLast;
  s.Selected = slots::kOptionsFirst;
  s.FirstButton = slots::kOptionsFirst;
  s.LastButton = slots::kOptionsLast;
  s.OptionKeysReady = 0;  // a Left or Right held from before waits to be let go
  if (s.MenuCaption != nullptr) s.MenuCaption->Visible = false;
  MDXTimer.SetEnabled(true);

  const char* captions[] = {"Options1_1", "Options2_1", "Options3_1", "Options4"};
  for (int32_t i = 0; i < 4; ++i) {
    auto* caption = new TCaptionSprite(*this, captions[i]);
    caption->X = 31;
    caption->Y = 150 + 49 * i;
    s.OptionCaptions[static_cast<size_t>(i + 1)] = caption;
  }
  UpdateOptionCaptions();
  for (int32_t i = 0; i < 4; ++i) {
    s.Buttons[static_cast<size_t>(slots::kOptionsFirst + i)] =
        new TMenuButton(*this, "OptButton_A", "OptButton_I", 0, 0, 32, 148 + 50 * i);
  }
  s.ScreenPanel = new TCaptionSprite(*this, "OptB");
  s.ScreenPanel->X = 31;
  s.ScreenPanel->Y = 115;
  s.ScreenPanel->SetZ(2);
  s.TextCursor = new TCaptionSprite(*this, "Cursor");
  s.TextCursor->X = kCursorX;
  s.TextCursor->Y = kCursorY;
  s.TextCursor->SetZ(5);
  s.TextCursor->Visible = false;
  s.CursorBlink = 0;
  s.TextEditing = 0;
}

void TMForm::UpdateOptionCaptions() {
  GameState& s = State;
  Text.SetTextStyle(TextStyle::Options);
  // "_1" is the window and on, "_2" full screen and off.
  ShowOneOfPair(s.OptionCaptions[1], "Options1_1", "Options1_2", s.FullScreen == 0);
  ShowOneOfPair(s.OptionCaptions[2], "Options2_1", "Options2_2", s.MusicOn == 1);
  ShowOneOfPair(s.OptionCaptions[3], "Options3_1", "Options3_2", s.SoundOn == 1);
  if (MDXDraw.CanDraw()) Text.DrawText(DrawSurface(), s.AddText, kAddTextX, kAddTextY, false);
}

void TMForm::StartTextEditing() {
  if (State.TextCursor != nullptr) {
    State.TextCursor->X = kCursorX;
    State.TextCursor->Y = kCursorY;
  }
  State.CursorBlink = kCursorBlinkMs;
  State.TextEditing = 1;
}

void TMForm::StopTextEditing() {
  State.TextEditing = 0;
  if (State.TextCursor != nullptr) State.TextCursor->Visible = false;
}

void TMForm::CloseOptionsScreen() {
  GameState& s = State;
  for (int32_t i = 1; i <= 4; ++i)
    FreeSprite(s.OptionCaptions[static_cast<size_t>(i)]);
  for (int32_t i = slots::kOptionsFirst; i <= slots::kOptionsLast; ++i)
    FreeSprite(s.Buttons[static_cast<size_t>(i)]);
  FreeSprite(s.ScreenPanel);
  FreeSprite(s.TextCursor);
  s.TextEditing = 0;
  MDXTimer.SetEnabled(false);
}

void TMForm::OptionsFrame(int32_t lagCount) {
  GameState& s = State;
  UpdateHighlight();
  NavigateVertical(true);
  // Left and Right change the lit option as a click does, once per press. The text field is
  // left out: editing would start, and the typing that follows would go into it unasked.
  const bool sideKey = Input[InputState::Left] || Input[InputState::Right];
  if (!sideKey) s.OptionKeysReady = 1;
  if (sideKey && s.OptionKeysReady != 0) {
    s.OptionKeysReady = 0;
    if (s.Selected >= slots::kFullScreen && s.Selected <= slots::kSound) ButtonClick(false);
  }
  // The main-menu button of this screen stays lit.
  if (TMenuButton* own = s.Buttons[slots::kOptions]; own != nullptr) own->SetActive();
  if (s.Selected != slots::kAddText && s.TextEditing == 1) StopTextEditing();
  RenderScene(lagCount, true);
  if (s.TextEditing == 1 && s.TextCursor != nullptr) {
    Text.SetTextStyle(TextStyle::Options);
    s.TextCursor->X = kCursorX + Text.TextWidthOf(s.AddText);
    if (s.TextCursor->Visible) {
      s.CursorBlink -= s.FrameInterval;
      if (s.CursorBlink <= 0) {
        s.TextCursor->Visible = false;
        s.CursorBlink = kCursorBlinkMs;
      }
    }
    if (!s.TextCursor->Visible) {
      s.CursorBlink -= s.FrameInterval;
      if (s.CursorBlink <= 0) {
        s.TextCursor->Visible = true;
        s.CursorBlink = kCursorBlinkMs;
      }
    }
  }
  UpdateOptionCaptions();
  PresentFrame();
}

}  // namespace velbrix
