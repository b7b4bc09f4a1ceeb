#include "screens/options_screen.h"

#include <string>

#include "records/options.h"
#include "screens/menu_button.h"
#include "sprites/caption_sprite.h"

namespace velbrix {

namespace {

// Where the typed text and its cursor sit on the options screen: the text a few pixels clear of
// the top of its field, the cursor as high as its capitals.
constexpr int32_t kAddTextX = 224;
constexpr int32_t kAddTextY = 303;
constexpr int32_t kCursorX = 225;
constexpr int32_t kCursorY = 307;
constexpr int32_t kCursorBlinkMs = 500;

// The longest options text, in characters, and the widest that still takes a letter, in pixels
// of its text style.
constexpr size_t kMaxAddTextLength = 10;
constexpr int32_t kMaxAddTextWidth = 185;

bool IsLatinLetter(uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Shows `first` or `second` of a pair of pictures; the picture is changed only when the caption
// shows the other one of the pair.
void ShowOneOfPair(TCaptionSprite* caption, const char* first, const char* second, bool showFirst) {
  if (caption == nullptr || caption->Image == nullptr) return;
  const char* want = showFirst ? first : second;
  const char* other = showFirst ? second : first;
  if (caption->Image->Name == other) caption->SetImageByName(want);
}

}  // namespace

PlacedText AddTextPlacement(const std::string& addText) {
  return PlacedText{TextStyle::Options, addText, kAddTextX, kAddTextY, false};
}

void OptionsScreen::ToggleMusic() {
  StoredOptions& o = host_.Options();
  const bool wasOn = o.MusicOn == 1;
  o.MusicOn = wasOn ? 0 : 1;
  if (wasOn) host_.Audio().StopMusic();
  if (o.MusicOn == 1) host_.Audio().PlayModeMusic();
}

void OptionsScreen::ToggleSound() {
  // A sound that is playing goes on.
  StoredOptions& o = host_.Options();
  o.SoundOn = o.SoundOn == 1 ? 0 : 1;
}

void OptionsScreen::Open() {
  ScreenState& s = host_.Screens();
  s.OptionKeysReady = 0;  // a Left or Right held from before waits to be let go
  OpenOverMenu(modes::kOptions, slots::kOptionsLast, slots::kOptionsFirst, slots::kOptionsLast,
               slots::kOptionsFirst);

  const char* captions[] = {"Options1_1", "Options2_1", "Options3_1", "Options4"};
  for (int32_t i = 0; i < 4; ++i) {
    SpriteHandle<TCaptionSprite>& caption = captions_[static_cast<size_t>(i + 1)];
    caption.Reset(host_.NewCaption(captions[i]));
    caption->X = 31;
    caption->Y = 150 + 49 * i;
  }
  UpdateCaptions();
  for (int32_t i = 0; i < 4; ++i) {
    s.Buttons[static_cast<size_t>(slots::kOptionsFirst + i)] =
        host_.NewButton("OptButton_A", "OptButton_I", 0, 0, 32, 148 + 50 * i);
  }
  MakePanel("OptB");
  cursor_.Reset(host_.NewCaption("Cursor"));
  cursor_->X = kCursorX;
  cursor_->Y = kCursorY;
  cursor_->SetZ(5);
  cursor_->Visible = false;
  s.CursorBlink = 0;
  s.TextEditing = 0;
}

void OptionsScreen::UpdateCaptions() {
  const StoredOptions& o = host_.Options();
  TextStyles& text = host_.Text();
  text.SetTextStyle(TextStyle::Options);
  // "_1" is the window and on, "_2" full screen and off.
  ShowOneOfPair(Caption(1), "Options1_1", "Options1_2", o.FullScreen == 0);
  ShowOneOfPair(Caption(2), "Options2_1", "Options2_2", o.MusicOn == 1);
  ShowOneOfPair(Caption(3), "Options3_1", "Options3_2", o.SoundOn == 1);
  if (Surface* surface = host_.DrawingSurface(); surface != nullptr)
    text.Draw(*surface, AddTextPlacement(o.AddText));
}

void OptionsScreen::StartTextEditing() {
  ScreenState& s = host_.Screens();
  if (cursor_) {
    cursor_->X = kCursorX;
    cursor_->Y = kCursorY;
  }
  s.CursorBlink = kCursorBlinkMs;
  s.TextEditing = 1;
}

void OptionsScreen::StopTextEditing() {
  host_.Screens().TextEditing = 0;
  if (cursor_) cursor_->Visible = false;
}

void OptionsScreen::Close() {
  for (int32_t i = 1; i <= 4; ++i)
    captions_[static_cast<size_t>(i)].Reset();
  FreeButtons(host_.Screens(), slots::kOptionsFirst, slots::kOptionsLast);
  FreePanel();
  cursor_.Reset();
  host_.Screens().TextEditing = 0;
  host_.SetFramesRunning(false);
}

void OptionsScreen::Frame(int32_t lagCount) {
  ScreenState& s = host_.Screens();
  const InputStates& input = host_.Input();
  host_.UpdateHighlight();
  host_.NavigateVertical(true);
  // Left and Right change the lit option as a click does, once per press. The text field is
  // left out: editing would start, and the typing that follows would go into it unasked.
  const bool sideKey = input[InputState::Left] || input[InputState::Right];
  if (!sideKey) s.OptionKeysReady = 1;
  if (sideKey && s.OptionKeysReady != 0) {
    s.OptionKeysReady = 0;
    if (s.Selected >= slots::kFullScreen && s.Selected <= slots::kSound) host_.ButtonClick(false);
  }
  KeepLit(slots::kOptions);
  if (s.Selected != slots::kAddText && s.TextEditing == 1) StopTextEditing();
  host_.RenderScene(lagCount, true);
  if (s.TextEditing == 1 && cursor_) {
    TextStyles& text = host_.Text();
    text.SetTextStyle(TextStyle::Options);
    cursor_->X = kCursorX + text.TextWidthOf(host_.Options().AddText);
    if (cursor_->Visible) {
      s.CursorBlink -= host_.FrameInterval();
      if (s.CursorBlink <= 0) {
        cursor_->Visible = false;
        s.CursorBlink = kCursorBlinkMs;
      }
    }
    if (!cursor_->Visible) {
      s.CursorBlink -= host_.FrameInterval();
      if (s.CursorBlink <= 0) {
        cursor_->Visible = true;
        s.CursorBlink = kCursorBlinkMs;
      }
    }
  }
  UpdateCaptions();
  host_.PresentFrame();
}

bool OptionsScreen::Click(bool /*silent*/) {
  ScreenState& s = host_.Screens();
  switch (s.Selected) {
    case slots::kFullScreen:
      host_.ToggleFullScreen();
      break;
    case slots::kMusic:
      ToggleMusic();
      break;
    case slots::kSound:
      ToggleSound();
      break;
    case slots::kAddText:
      if (s.TextEditing == 1) {
        StopTextEditing();
      } else {
        StartTextEditing();
      }
      break;
    default:
      break;
  }
  if (s.Selected != slots::kAddText) StopTextEditing();
  return false;
}

void OptionsScreen::KeyPress(uint8_t key) {
  ScreenState& s = host_.Screens();
  if (key == keys::kEnter) host_.ButtonClick(false);
  if (s.TextEditing == 1 && s.Selected == slots::kAddText) {
    std::string& text = host_.Options().AddText;
    // The default text only marks the field as not filled in: the first character typed into
    // it takes its place. Backspace still rubs it out a character at a time.
    if ((IsLatinLetter(key) || key == keys::kSpace) && text == kDefaultAddText) text.clear();
    if (key == keys::kBackspace) {
      if (!text.empty()) text.pop_back();
    } else if (IsLatinLetter(key)) {
      host_.Text().SetTextStyle(TextStyle::Options);
      if (host_.Text().TextWidthOf(text) <= kMaxAddTextWidth && text.size() < kMaxAddTextLength) {
        text.push_back(static_cast<char>(key));
      }
    } else if (key == keys::kSpace) {
      if (text.size() < kMaxAddTextLength) text.push_back(' ');
    }
  }
}

bool OptionsScreen::TakesText() const {
  return host_.Screens().TextEditing == 1;
}

void OptionsScreen::OwnedSprites(std::vector<const TSprite*>& out) const {
  OverMenuScreen::OwnedSprites(out);
  for (const auto& caption : captions_) {
    if (caption) out.push_back(caption.Get());
  }
  if (cursor_) out.push_back(cursor_.Get());
}

}  // namespace velbrix
