#include "runner/bot.h"

#include <string>

#include "screens/menu_button.h"
#include "shell/form.h"

namespace velbrix::runner {

namespace {

constexpr int32_t kKeyLeft = 37;
constexpr int32_t kKeyUp = 38;
constexpr int32_t kKeyRight = 39;
constexpr int32_t kKeyDown = 40;

bool IsNoButton(const TMenuButton* button) {
  return button != nullptr && button->InactiveImageName == "NoButton";
}

}  // namespace

RandomPlayer::RandomPlayer(uint32_t seed) : state_(seed) {}

uint32_t RandomPlayer::Below(uint32_t n) {
  // SplitMix64: the same numbers on every machine, unlike the standard distributions.
  state_ += 0x9E3779B97F4A7C15ull;
  uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<uint32_t>((z >> 32) * n >> 32);
}

void RandomPlayer::ChooseHeldKeys(bool racing) {
  held_ = InputStates{};
  // In a race mostly driving forward, steering and firing; the other keys now and then.
  struct Odds {
    InputState State;
    uint32_t OneIn;
    uint32_t OneInRacing;
  };
  static constexpr Odds kOdds[] = {
      {InputState::Up, 2, 1},          {InputState::Down, 8, 12},    {InputState::Left, 4, 4},
      {InputState::Right, 4, 4},       {InputState::Fire, 3, 2},     {InputState::SpareZ, 30, 30},
      {InputState::SpareX, 30, 30},    {InputState::SpareC, 30, 30}, {InputState::Pause, 60, 400},
      {InputState::Finish, 60, 400},   {InputState::Yes, 60, 200},   {InputState::No, 40, 200},
      {InputState::MegaBomb, 40, 200},
  };
  for (const Odds& o : kOdds) {
    const uint32_t oneIn = racing ? o.OneInRacing : o.OneIn;
    held_[o.State] = oneIn == 1 ? !Chance(6) : Chance(oneIn);
  }
  hold_frames_ = 3 + static_cast<int32_t>(Below(40));
}

void RandomPlayer::PressKey(Frame& frame, int32_t key, int32_t typed) {
  frame.Events.push_back({.Kind = WindowEventKind::KeyDown, .Key = key});
  if (typed >= 0) {
    frame.Events.push_back({.Kind = WindowEventKind::Char, .Char = static_cast<uint8_t>(typed)});
  }
  frame.Events.push_back({.Kind = WindowEventKind::KeyUp, .Key = key});
}

void RandomPlayer::TypeText(Frame& frame) {
  // Letters in both cases, digits, blanks, punctuation and 8-bit characters.
  static const std::string kPlain =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 _-.|=!?";
  const uint32_t length = 1 + Below(8);
  for (uint32_t i = 0; i < length; ++i) {
    uint8_t c = static_cast<uint8_t>(kPlain[Below(static_cast<uint32_t>(kPlain.size()))]);
    if (Chance(10)) c = static_cast<uint8_t>(128 + Below(128));
    frame.Events.push_back({.Kind = WindowEventKind::Char, .Char = c});
  }
  if (Chance(3)) PressKey(frame, keys::kBackspace, 8);
}

void RandomPlayer::ClickSomewhere(Frame& frame, const TMForm& form, bool onlyNo) {
  const GameState& s = form.State;
  std::vector<const TMenuButton*> buttons;
  for (size_t i = 1; i < s.Buttons.size(); ++i) {
    const TMenuButton* b = s.Buttons[i];
    if (b == nullptr || (onlyNo && !IsNoButton(b))) continue;
    buttons.push_back(b);
  }
  int32_t x = static_cast<int32_t>(Below(800));
  int32_t y = static_cast<int32_t>(Below(600));
  if (!buttons.empty() && (onlyNo || !Chance(5))) {
    const TMenuButton* b = buttons[Below(static_cast<uint32_t>(buttons.size()))];
    x = static_cast<int32_t>(b->X) + b->Width / 2;
    y = static_cast<int32_t>(b->Y) + b->Height / 2;
  } else if (onlyNo) {
    return;
  }
  frame.Events.push_back({.Kind = WindowEventKind::MouseMove, .X = x, .Y = y});
  frame.Events.push_back({.Kind = WindowEventKind::Click, .X = x, .Y = y});
}

RandomPlayer::Frame RandomPlayer::Next(const TMForm& form) {
  Frame frame;
  const GameState& s = form.State;

  const bool racing = s.GameMode == modes::kRace && s.DialogState == Dialog::None;
  if (--hold_frames_ <= 0) ChooseHeldKeys(racing);
  frame.Held = held_;

  // The window: back from the task bar, focus back, or now and then away.
  if (minimised_frames_ > 0 && --minimised_frames_ == 0) {
    frame.Events.push_back({.Kind = WindowEventKind::Restore});
    frame.Minimised = false;
  } else if (minimised_frames_ == 0 && Chance(6000)) {
    frame.Events.push_back({.Kind = WindowEventKind::Minimise});
    frame.Minimised = true;
    minimised_frames_ = 5 + static_cast<int32_t>(Below(60));
  }
  if (unfocused_frames_ > 0 && --unfocused_frames_ == 0) {
    frame.Events.push_back({.Kind = WindowEventKind::FocusGained});
  } else if (unfocused_frames_ == 0 && Chance(6000)) {
    frame.Events.push_back({.Kind = WindowEventKind::FocusLost});
    unfocused_frames_ = 5 + static_cast<int32_t>(Below(60));
  }

  // The questions that end something, "Finish race?", "Exit the game?" and the one that clears
  // the high-score table, are answered no most of the time, so that races run their course, a
  // run is not made of start-ups and results can go into the table. A result is sent half of
  // the time.
  const bool question = s.DialogState == Dialog::FinishRace || s.DialogState == Dialog::ExitGame ||
                        s.DialogState == Dialog::ClearHighScores ||
                        s.DialogState == Dialog::SendResult;
  if (question && s.DialogState != question_) {
    say_yes_ = Chance(s.DialogState == Dialog::SendResult   ? 2
                      : s.DialogState == Dialog::FinishRace ? 5
                                                            : 25);
  }
  question_ = question ? s.DialogState : Dialog::None;
  if (question && !say_yes_) {
    // Y and Enter are let go (Enter could be on "Yes"), and the answer comes as N, Esc, Enter
    // on "No" or a click on "No".
    frame.Held[InputState::Yes] = false;
    frame.Held[InputState::MegaBomb] = false;
    const bool onNo = s.Selected >= 1 && s.Selected <= slots::kLast &&
                      IsNoButton(s.Buttons[static_cast<size_t>(s.Selected)]);
    switch (Below(40)) {
      case 0:
        PressKey(frame, 'N', 'n');
        break;
      case 1:
        PressKey(frame, keys::kEsc, 27);
        break;
      case 2:
        if (onNo) PressKey(frame, keys::kEnter, 13);
        break;
      case 3:
        ClickSomewhere(frame, form, true);
        break;
      case 4:
        PressKey(frame, Chance(2) ? kKeyLeft : kKeyRight, -1);
        break;
      default:
        break;
    }
    return frame;
  }
  if (question) {
    if (Chance(10)) PressKey(frame, 'Y', 'y');
    return frame;
  }

  // Keys pressed and released, each now and then: rarely in a race, often in a dialog.
  struct Odds {
    uint32_t Enter, Esc, Yes, No, Pause, Arrow, Space, Text, Click, Move, Close;
  };
  static constexpr Odds kMenus = {25, 70, 80, 60, 150, 40, 200, 60, 35, 50, 4000};
  static constexpr Odds kRacing = {400, 3000, 500, 500, 1500, 200, 300, 600, 600, 200, 8000};
  static constexpr Odds kDialogs = {30, 60, 25, 20, 40, 40, 200, 12, 30, 50, 4000};
  const Odds& odds = racing ? kRacing : s.DialogState != Dialog::None ? kDialogs : kMenus;
  if (Chance(odds.Enter)) PressKey(frame, keys::kEnter, 13);
  if (Chance(odds.Yes)) PressKey(frame, 'Y', 'y');
  if (Chance(odds.No)) PressKey(frame, 'N', 'n');
  if (Chance(odds.Pause)) PressKey(frame, 'P', 'p');
  if (Chance(odds.Arrow)) {
    static constexpr int32_t kArrows[] = {kKeyLeft, kKeyUp, kKeyRight, kKeyDown};
    PressKey(frame, kArrows[Below(4)], -1);
  }
  if (Chance(odds.Space)) PressKey(frame, keys::kSpace, ' ');
  if (Chance(3000)) {
    frame.Events.push_back({.Kind = WindowEventKind::KeyDown, .Key = keys::kEnter, .Alt = true});
    frame.Events.push_back({.Kind = WindowEventKind::KeyUp, .Key = keys::kEnter, .Alt = true});
  }
  if (Chance(odds.Text)) TypeText(frame);
  if (Chance(odds.Move)) {
    frame.Events.push_back({.Kind = WindowEventKind::MouseMove,
                            .X = static_cast<int32_t>(Below(800)),
                            .Y = static_cast<int32_t>(Below(600))});
  }
  // What may open the exit dialog comes last, and then Y and Enter are not held in the same
  // frame, so that the dialog is not answered before the player has seen it.
  const size_t before = frame.Events.size();
  if (Chance(odds.Esc)) PressKey(frame, keys::kEsc, 27);
  if (Chance(odds.Click)) ClickSomewhere(frame, form, false);
  if (Chance(odds.Close)) frame.Events.push_back({.Kind = WindowEventKind::CloseRequest});
  if (frame.Events.size() != before) {
    frame.Held[InputState::Yes] = false;
    frame.Held[InputState::MegaBomb] = false;
  }
  return frame;
}

}  // namespace velbrix::runner
