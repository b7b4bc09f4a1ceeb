// The race screen: its sprites as the set-up makes them and the tear-down frees them, and the
// instruments: the needle's jitter, the figures (with the shake) and the panels.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "car/explosion.h"
#include "car/my_car.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/recording_sound.h"
#include "race/scroll_background.h"
#include "road/bullets.h"
#include "shell/form.h"
#include "shell/race_frame_fixture.h"

namespace velbrix {
namespace {

using testing::RaceFixture;

class RaceScreenTest : public RaceFixture {};

TEST_F(RaceScreenTest, StartRaceBuildsTheScreenAndStartsLevelOne) {
  BootToMenu();
  Form().RemoveMainMenu();
  // The sprite count before the race lets the test show that EndRace frees every sprite StartRace
  // made.
  const int32_t before = Form().MDXSpriteEngine.Engine().SpriteTotal;
  // Clearing the events here means Plays counts only the sounds started by StartRace.
  Sound().ClearEvents();
  State().SelectedCar = 3;
  // A nonzero score and a chosen car show that StartRace resets the score to 0 and takes the car
  // type from the selection.
  State().Score = 77;
  Form().StartRace();
  GameState& s = State();
  EXPECT_EQ(s.GameMode, modes::kRace);
  EXPECT_EQ(Plays("Engine"), 1);
  EXPECT_EQ(game_->Music.Events().back().Path, At("Data/Music/Race.xm"));
  EXPECT_EQ(s.ButtonCount, 0);
  // The cursor count drops below zero during the race and is back at zero or above after EndRace.
  EXPECT_LT(Screen().CursorCount(), 0);
  EXPECT_EQ(Form().Background->X, 124);
  EXPECT_EQ(Form().Background->Image, &FindImage(Form().MDXImageList3, "Land"));
  EXPECT_EQ(s.Score, 0);
  EXPECT_EQ(s.Lives, 4);
  EXPECT_EQ(s.Level, 1);
  EXPECT_EQ(s.DialogState, Dialog::LevelIntro) << "the level intro";
  EXPECT_TRUE(Form().MDXTimer.Enabled());
  ASSERT_NE(Race().PlayerCar, nullptr);
  EXPECT_EQ(Race().PlayerCar->CarType, 3);
  EXPECT_EQ(Race().PlayerCar->ControlsOn, 1);
  EXPECT_NE(Race().Bullets, nullptr);
  // A value of -1 matches no real count of lives, so the first frame is sure to draw the life
  // panel.
  EXPECT_EQ(Race().LivesShown, -1);
  EXPECT_EQ(Race().LifePanel->UseRes3, 1);

  struct Place {
    const char* What;
    TImageSprite* Sprite;
    const char* Image;
    double X;
    double Y;
    int32_t Z;
    bool Visible;
  };
  auto w = [](TImageSprite* p) { return p->Width; };
  const TMyCarSprite& car = *Race().PlayerCar;
  // Positions derived from sprite widths: the right panel ends at x 799, the progress marker is
  // centred on x 733, the needle ends at x 722, the engine fire is centred under the car 41 pixels
  // below its centre, and the gun fire sits on the car's position cut to whole pixels.
  const std::vector<Place> places = {
      {"LeftPanel", Race().LeftPanel, "LeftPanel", 0, 0, 3, true},
      {"RightPanel", Race().RightPanel, "RightPanel", 799.0 - w(Race().RightPanel), 0, 3, true},
      {"ProgressMarker", Race().ProgressMarker, "SmallCar", 733 - w(Race().ProgressMarker) / 2.0,
       225, 4, true},
      {"SpeedNeedle", Race().SpeedNeedle, "Pointer", 722.0 - w(Race().SpeedNeedle), 540, 4, false},
      {"LifePanel", Race().LifePanel, "PanelLife", 36, 361, 4, true},
      {"EnergyBarSprite", Race().EnergyBarSprite, "EnergyBar", 167, 576, 3, true},
      {"EngineFire", Race().EngineFire, "EngineFire", car.CentreX - w(Race().EngineFire) / 2.0,
       car.CentreY + 41, 6, false},
      {"GunFire", Race().GunFire, "GunFire", static_cast<double>(static_cast<int32_t>(car.X)),
       static_cast<double>(static_cast<int32_t>(car.Y)), 7, false},
      {"PanelGun", Race().WeaponPanels[weapon_panels::kGun], "PanelGun", 689, 341, 4, false},
      {"PanelGun2", Race().WeaponPanels[weapon_panels::kGun2], "PanelGun2", 709, 341, 4, false},
      {"PanelRocket", Race().WeaponPanels[weapon_panels::kRockets], "PanelRocket", 729, 341, 4,
       false},
      {"PanelRocket2", Race().WeaponPanels[weapon_panels::kRockets2], "PanelRocket2", 749, 341, 4,
       false},
      {"PanelMegaBomb", Race().WeaponPanels[weapon_panels::kMegaBomb], "PanelMegaBomb", 769, 341, 4,
       false},
      {"PanelEngine", Race().WeaponPanels[weapon_panels::kEngine], "PanelEngine", 691, 417, 4,
       false},
      {"PanelShield", Race().WeaponPanels[weapon_panels::kShield], "PanelShield", 746, 417, 4,
       false},
      {"ExplosionMicro", Race().ExplosionMicro, "ExplosionMicro", 400, 300, 4, false},
      {"ExplosionBig", Race().ExplosionBig, "ExplosionBig", 400, 300, 6, false},
  };
  for (const Place& p : places) {
    SCOPED_TRACE(p.What);
    ASSERT_NE(p.Sprite, nullptr);
    EXPECT_EQ(p.Sprite->Image, &FindImage(Form().MDXImageList3, p.Image));
    EXPECT_DOUBLE_EQ(p.Sprite->X, p.X);
    EXPECT_DOUBLE_EQ(p.Sprite->Y, p.Y);
    EXPECT_EQ(p.Sprite->Z(), p.Z);
    EXPECT_EQ(p.Sprite->Visible, p.Visible);
  }
  EXPECT_EQ(Race().EngineFire->CycleRate, 50);
  EXPECT_EQ(Race().GunFire->CycleRate, 55);
  EXPECT_EQ(Race().ExplosionBig->CycleRate, 25);
  // The intro's first frame already shows the full set of lives.
  Frames(1);
  // After one frame the count of lives shown matches the four lives, and the panel picture follows
  // it.
  EXPECT_EQ(Race().LivesShown, 4);
  EXPECT_EQ(Race().LifePanel->Image, &FindImage(Form().MDXImageList3, "PanelLife4"));

  // The tear-down frees all of it and leaves the road picture at the origin.
  Sound().ClearEvents();
  Form().EndRace();
  // The sprite total returns to the value taken before StartRace, so no race sprite is left
  // behind.
  EXPECT_EQ(Form().MDXSpriteEngine.Engine().SpriteTotal, before);
  EXPECT_EQ(Form().Race, nullptr);
  EXPECT_EQ(Form().Background->X, 0);
  EXPECT_EQ(Form().Background->Y, 0);
  EXPECT_EQ(Stops("Engine"), 1);
  EXPECT_EQ(Form().Audio.CurrentSong, 0u);
  EXPECT_GE(Screen().CursorCount(), 0);
  EXPECT_FALSE(Form().MDXTimer.Enabled());
}

TEST_F(RaceScreenTest, TheNeedleTremblesOneStepEvery30Ms) {
  BootToRace();
  // A timer below zero makes the very first draw take a step, moving the jitter from 0 to 1.
  Race().NeedleJitterTimer = -1;
  Race().NeedleJitter = 0;
  std::vector<int32_t> jitter;
  for (int i = 0; i < 12; ++i) {
    Form().DrawSpeedNeedle();
    jitter.push_back(Race().NeedleJitter);
  }
  // 30 ms last four 12 ms frames: 30, 18, 6, then the next step.
  EXPECT_EQ(jitter, (std::vector<int32_t>{1, 1, 1, 1, -1, -1, -1, -1, 0, 0, 0, 0}));
}

TEST_F(RaceScreenTest, PanelsFollowTheCar) {
  BootToRace();
  GameState& s = State();
  TMyCarSprite& car = Car();
  car.HasGun = 0;
  car.HasRockets2 = 1;
  car.EngineBoost = 1;
  car.ShieldOn = 0;
  Form().UpdateHudPanels();
  // Entry 0 is unused, and the loop reads entries 1 to 7. Rockets2 and engine boost are the only
  // flags set, so the two entries marked true are the panels expected to show.
  const bool expected[8] = {false, false, false, false, true, false, true, false};
  for (size_t i = 1; i <= 7; ++i)
    EXPECT_EQ(Race().WeaponPanels[i]->Visible, expected[i]) << i;

  struct Case {
    int32_t Lives;
    const char* Image;
  } cases[] = {{1, "PanelLife"},  {2, "PanelLife2"}, {3, "PanelLife3"},
               {4, "PanelLife4"}, {0, "Null"},       {5, "Null"}};
  for (const Case& c : cases) {
    s.Lives = c.Lives;
    Form().UpdateHudPanels();
    EXPECT_EQ(Race().LifePanel->Image, &FindImage(Form().MDXImageList3, c.Image)) << c.Lives;
    EXPECT_EQ(Race().LivesShown, c.Lives);
  }
  // The picture is looked up only when the count changes.
  Race().LifePanel->SetImageByName("PanelLife2");
  // Lives is still 5, the same as LivesShown, so this update leaves in place the picture set by
  // hand.
  Form().UpdateHudPanels();
  EXPECT_EQ(Race().LifePanel->Image, &FindImage(Form().MDXImageList3, "PanelLife2"));
}

// A text renderer that writes down what is drawn where, each character 7 pixels wide.
class RecordingText : public TextRenderer {
 public:
  struct Drawn {
    std::string Text;
    int32_t X;
    int32_t Y;
    FontSpec Font;
  };
  void SetFont(const FontSpec& font) override { font_ = font; }
  // A fixed 7 pixels per character makes every expected x below simple to work out; "Bo", for
  // example, is 14 pixels wide.
  int32_t TextWidth(std::string_view t) override { return 7 * static_cast<int32_t>(t.size()); }
  // A height of 10 is why the centred texts below sit 5 pixels above their centre line.
  int32_t TextHeight(std::string_view) override { return 10; }
  // Each entry keeps the font last passed to SetFont, which is how In() sorts the drawn texts by
  // style.
  void DrawText(Surface&, int32_t x, int32_t y, std::string_view t) override {
    drawn.push_back({std::string(t), x, y, font_});
  }
  std::vector<Drawn> drawn;

 private:
  FontSpec font_;
};

// The whole game over the recording text renderer.
class RaceNumbersTest : public ::testing::Test {
 protected:
  // A fixed seed makes each run the same. Closing the level intro leaves the race running, so the
  // race figures are drawn.
  void SetUp() override {
    platform_ = std::make_unique<HeadlessPlatform>(clock_, sound_, music_, text_);
    form_ = std::make_unique<TMForm>(*platform_);
    form_->Root = DataRoot(VELBRIX_DATA_DIR);
    form_->FixedSeed = 1;
    form_->FormCreate();
    form_->RemoveMainMenu();
    form_->StartRace();
    form_->CloseDialog();
  }
  void TearDown() override {
    // The form is built over the platform, so it is destroyed first.
    form_.reset();
    platform_.reset();
  }
  // What was drawn in the style of `size` points and colour `colour`.
  std::vector<RecordingText::Drawn> In(TextStyle style) {
    std::vector<RecordingText::Drawn> out;
    for (const auto& d : text_.drawn) {
      // A text counts as drawn in a style when its recorded font equals that style's font.
      if (d.Font == TextStyleFont(style)) out.push_back(d);
    }
    return out;
  }
  ManualClock clock_;
  RecordingSoundDevice sound_{clock_};
  FakeMusicLibrary music_{clock_};
  RecordingText text_;
  std::unique_ptr<HeadlessPlatform> platform_;
  // form_ is declared last, so it is destroyed before the platform and the devices it draws and
  // plays through.
  std::unique_ptr<TMForm> form_;
  TRace& Race() { return *form_->Race; }
};

TEST_F(RaceNumbersTest, FiguresAndTheirPlaces) {
  struct Case {
    int32_t TimeLeft;
    int32_t Ammo;
    int32_t ShakeX;
    int32_t ShakeY;
    std::vector<std::string> Clock;
    std::vector<std::string> AmmoDigits;
  } cases[] = {
      {125000, 7, 0, 0, {"0", "2", ":", "0", "5"}, {"0", "0", "7"}},
      {59999, 999, 0, 0, {"0", "0", ":", "5", "9"}, {"9", "9", "9"}},
      {600000, 120, 5, -5, {"1", "0", ":", "0", "0"}, {"1", "2", "0"}},
  };
  GameState& s = form_->State;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.TimeLeft);
    text_.drawn.clear();
    s.TimeLeft = c.TimeLeft;
    Race().PlayerCar->Ammo = c.Ammo;
    s.Score = 0;
    s.Level = 1;
    Race().ShakeX = c.ShakeX;
    Race().ShakeY = c.ShakeY;
    form_->DrawRaceNumbers();
    // The shake is subtracted from every figure's position, so a shake of 5 and -5 moves the text
    // 5 left and 5 down.
    const int32_t dx = c.ShakeX, dy = c.ShakeY;

    // Level, score, the clock's five parts and the three ammunition digits, in this order.
    const auto& d = text_.drawn;
    ASSERT_EQ(d.size(), 10u);
    EXPECT_EQ(d[0].Font, TextStyleFont(TextStyle::Level));
    EXPECT_EQ(d[0].Text, "1");
    EXPECT_EQ(d[0].X, 65 - dx - 4);  // centred both ways: half of 7 rounds to the even 4
    EXPECT_EQ(d[0].Y, 94 - dy - 5);
    EXPECT_EQ(d[1].Font, TextStyleFont(TextStyle::Score));
    EXPECT_EQ(d[1].Text, "0");
    EXPECT_EQ(d[1].X, 65 - dx - 4);
    EXPECT_EQ(d[1].Y, 183 - dy - 5);
    // The clock's parts lie at x 46, 54, 62, 68 and 76, and the colon at x 62 takes no shake in
    // either direction.
    const int32_t xs[] = {46 - dx, 54 - dx, 62, 68 - dx, 76 - dx};
    for (size_t i = 0; i < 5; ++i) {
      EXPECT_EQ(d[2 + i].Font, TextStyleFont(TextStyle::Time));
      EXPECT_EQ(d[2 + i].Text, c.Clock[i]);
      EXPECT_EQ(d[2 + i].X, xs[i]);
      EXPECT_EQ(d[2 + i].Y, i == 2 ? 264 : 266 - dy) << "the colon stays put";
    }
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(d[7 + i].Font, TextStyleFont(TextStyle::AmmoDigits));
      EXPECT_EQ(d[7 + i].Text, c.AmmoDigits[i]);
      // The ammunition digits are 8 pixels apart from x 745, and each is centred by half of 7
      // rounded to 4.
      EXPECT_EQ(d[7 + i].X, 745 + 8 * static_cast<int32_t>(i) - dx - 4);
      EXPECT_EQ(d[7 + i].Y, 330 - dy - 5);
    }
  }
}

TEST_F(RaceNumbersTest, BonusSecondsDoNotShake) {
  Race().ShakeX = 5;
  Race().ShakeY = 5;
  Race().PlayerCar->EngineBoost = 1;
  // EngineTime 9990 shows as "9" and ShieldTime 1000 as "1", whole seconds cut down.
  Race().PlayerCar->EngineTime = 9990;
  Race().PlayerCar->ShieldOn = 1;
  Race().PlayerCar->ShieldTime = 1000;
  text_.drawn.clear();
  form_->UpdateHudPanels();
  const auto seconds = In(TextStyle::BonusSeconds);
  ASSERT_EQ(seconds.size(), 2u);
  EXPECT_EQ(seconds[0].Text, "9");
  // With a shake of 5 in both directions, the seconds are still drawn at x 712 and x 765 and y
  // 446, unmoved.
  EXPECT_EQ(seconds[0].X, 712);
  EXPECT_EQ(seconds[0].Y, 446);
  EXPECT_EQ(seconds[1].Text, "1");
  EXPECT_EQ(seconds[1].X, 765);
  EXPECT_TRUE(Race().WeaponPanels[weapon_panels::kEngine]->Visible);
  EXPECT_TRUE(Race().WeaponPanels[weapon_panels::kShield]->Visible);
}

TEST_F(RaceNumbersTest, DialogTextsAreCentredOnTheWindow) {
  GameState& s = form_->State;
  struct Case {
    Dialog N;
    TextStyle Style;
    std::vector<std::pair<std::string, int32_t>> Lines;
  } cases[] = {
      {Dialog::LevelIntro, TextStyle::Announcement, {{"Level 1", 268}}},
      {Dialog::Pause, TextStyle::Announcement, {{"Pause", 268}}},
      {Dialog::TimeOver,
       TextStyle::Announcement,
       {{"Your time is over.", 250}, {"Try again, please!", 310}}},
      {Dialog::FinishRace, TextStyle::Question, {{"Finish race?", 257}}},
      {Dialog::NameEntry,
       TextStyle::NameEntry,
       {{"Your score is 40", 250}, {"Please, enter your name:", 290}, {"Bo", 340}}},
      {Dialog::SendResult,
       TextStyle::NameEntry,
       {{"Send the result", 240}, {"to the World's", 275}, {"Highscores page?", 310}}},
      {Dialog::Sending, TextStyle::Question, {{"Sending...", 280}}},
      {Dialog::GameOver, TextStyle::Announcement, {{"Game over", 275}}},
      {Dialog::ExitGame, TextStyle::Question, {{"Exit the game?", 257}}},
      {Dialog::ClearHighScores,
       TextStyle::ClearQuestion,
       {{"Do you want to clear", 240}, {"the High Score Table?", 290}}},
  };
  s.Score = 40;
  s.PlayerName = "Bo";
  // The tenth entry's score is set to 0, below the 40 scored.
  s.HighScores[10].Score = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.N);
    form_->OpenDialog(c.N);
    text_.drawn.clear();
    // Each dialog is drawn for one 12 ms frame after its drawn texts are cleared, so only that
    // frame's lines are compared.
    form_->DialogFrame(12);
    const auto lines = In(c.Style);
    ASSERT_EQ(lines.size(), c.Lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].Text, c.Lines[i].first);
      // 399 less half the width, cut toward zero as a whole.
      const int32_t width = 7 * static_cast<int32_t>(lines[i].Text.size());
      // For example, "Level 1" is 49 pixels wide, and 399 - 24.5 = 374.5 is cut to 374.
      EXPECT_EQ(lines[i].X, static_cast<int32_t>(399 - width / 2.0));
      EXPECT_EQ(lines[i].Y, c.Lines[i].second);
    }
    if (c.N == Dialog::NameEntry) {
      // "Bo" is 14 pixels wide and starts at 399 - 7 = 392, so the cursor stands just after it at
      // 406.
      EXPECT_EQ(form_->Dialogs.Cursor()->X, 399 + 7.0);
    }
    // The dialog is closed only when one is still open after the frame, so the next OpenDialog
    // starts from no dialog.
    if (s.DialogState != Dialog::None) form_->CloseDialog();
  }
}

}  // namespace
}  // namespace velbrix
