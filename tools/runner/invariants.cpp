/*
 * Compares the sprites the game state points at with the children of the root sprite engine, in
 * both directions. It then checks the dialog and button fields against the open dialog, whether a
 * race and its car exist, and the order of the high-score table. CheckInvariants returns the first
 * failure it meets as a message, and an empty string when everything holds.
 */
#include "runner/invariants.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "car/explosion.h"
#include "car/my_car.h"
#include "race/race.h"
#include "race/scroll_background.h"
#include "records/high_scores.h"
#include "road/bullets.h"
#include "road/wall_sprite.h"
#include "screens/menu_button.h"

namespace velbrix::runner {

namespace {

// Every sprite the state points at, with the name of the pointer for the message.
template <typename Visit>
void ForEachKnownSprite(TMForm& form, Visit visit) {
  GameState& s = form.State;
  visit(form.Background, "Background");
  // Slot 0 of Buttons is never visited; only slots from 1 up are.
  for (size_t i = 1; i < s.Buttons.size(); ++i)
    visit(s.Buttons[i], "Buttons");
  std::vector<const TSprite*> dialogs;
  form.Dialogs.OwnedSprites(dialogs);
  for (const TSprite* p : dialogs)
    visit(p, "a dialog's sprite");
  std::vector<const TSprite*> screens;
  form.Screens.OwnedSprites(screens);
  for (const TSprite* p : screens)
    visit(p, "a screen's sprite");
  // Without a race, only the background, the buttons, the dialogs and the screens are visited.
  if (form.Race == nullptr) return;
  const TRace& r = *form.Race;
  for (const TSprite* p : {r.LeftPanel.Get(), r.RightPanel.Get(), r.ProgressMarker.Get(),
                           r.SpeedNeedle.Get(), r.LifePanel.Get(), r.EnergyBarSprite.Get()})
    visit(p, "a caption");
  for (const auto& p : r.WeaponPanels)
    visit(p, "WeaponPanels");
  visit(r.PlayerCar, "PlayerCar");
  visit(r.Bullets, "Bullets");
  for (const TSprite* p :
       {r.EngineFire.Get(), r.GunFire.Get(), r.ExplosionMicro.Get(), r.ExplosionBig.Get()})
    visit(p, "an explosion");
  // Only road slots marked used (1) are visited, starting from slot 1, so a pointer left in an
  // unused slot is not checked.
  for (size_t i = 1; i < r.Course.RoadSlots.size(); ++i) {
    if (r.Course.RoadSlotUsed[i] == 1) visit(r.Course.RoadSlots[i], "RoadSlots");
  }
}

}  // namespace

std::string CheckInvariants(TMForm& form) {
  GameState& s = form.State;
  TSpriteEngine& root = form.MDXSpriteEngine.Engine();

  // The tree and the state agree, sprite for sprite.
  const std::vector<TSprite*>& children = root.Children();
  const std::unordered_set<const TSprite*> inTree(children.begin(), children.end());
  // The count is taken from the vector, not the set, so a sprite listed twice still shows up as a
  // mismatch here.
  if (static_cast<int32_t>(children.size()) != root.SpriteTotal)
    return "SpriteTotal " + std::to_string(root.SpriteTotal) + " but " +
           std::to_string(children.size()) + " sprites in the tree";
  std::unordered_set<const TSprite*> known;
  std::string broken;
  ForEachKnownSprite(form, [&](const TSprite* sprite, const char* name) {
    // Null pointers are skipped rather than reported, and after the first failure the remaining
    // visits do nothing.
    if (sprite == nullptr || !broken.empty()) return;
    if (inTree.count(sprite) == 0)
      broken = std::string(name) + " points at a sprite not in the tree";
    known.insert(sprite);
  });
  if (!broken.empty()) return broken;
  // Every known sprite was already checked to be in the tree, so this reverse pass makes the two
  // sets equal.
  for (const TSprite* child : children) {
    if (known.count(child) == 0) return "a sprite in the tree that nothing in the game owns";
  }

  // The open dialog and the buttons it needs.
  const std::string dialog = std::to_string(DialogNumber(s.DialogState));
  if (s.DialogState > kLastDialog) return "DialogState " + dialog;
  if (s.Selected < 0 || s.Selected > slots::kLast) return "Selected " + std::to_string(s.Selected);
  if (s.ButtonCount < 0 || s.ButtonCount > slots::kLast)
    return "ButtonCount " + std::to_string(s.ButtonCount);
  // An open dialog that is not frameless must have a window, and with no dialog or a frameless one
  // there must be none.
  const bool windowed = s.DialogState != Dialog::None && !IsFramelessDialog(s.DialogState);
  if (windowed != (form.Dialogs.Window() != nullptr))
    return "dialog " + dialog + " and its window disagree";
  // Holds only with exactly two buttons in the adjacent slots first and first + 1, both of them
  // non-null.
  auto yesNo = [&](int32_t first) {
    return s.ButtonCount == 2 && s.FirstButton == first && s.LastButton == first + 1 &&
           s.Buttons[static_cast<size_t>(first)] != nullptr &&
           s.Buttons[static_cast<size_t>(first + 1)] != nullptr;
  };
  if ((s.DialogState == Dialog::FinishRace || s.DialogState == Dialog::SendResult) &&
      !yesNo(slots::kRaceYes))
    return "dialog " + dialog + " without its Yes and No in slots 1 and 2";
  if (IsScreenDialog(s.DialogState) && !yesNo(slots::kQuestionYes))
    return "dialog " + dialog + " without its Yes and No in slots 11 and 12";
  // Every dialog other than the screen dialogs belongs to a race.
  if (s.DialogState != Dialog::None && s.GameMode != modes::kRace && !IsScreenDialog(s.DialogState))
    return "race dialog " + dialog + " outside a race";
  const bool hasCar = form.Race != nullptr && form.Race->PlayerCar != nullptr;
  // A race mode without a player car, or a player car outside race mode, both fail here.
  if ((s.GameMode == modes::kRace) != hasCar) return "the race and its car disagree";

  // The table, best first.
  for (int32_t k = 1; k < kHighScoreEntries; ++k) {
    // Compares entry k with entry k + 1, so with N entries the pairs run from (1, 2) to (N - 1, N)
    // and index 0 is never read. Equal scores pass.
    if (s.HighScores[static_cast<size_t>(k)].Score < s.HighScores[static_cast<size_t>(k + 1)].Score)
      return "the high-score table is out of order at entry " + std::to_string(k);
  }
  return {};
}

}  // namespace velbrix::runner
