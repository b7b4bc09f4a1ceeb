// Walks through the menus with the runner, as a player would, in a working folder of its own.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/run_until.h"
#include "support/runner_harness.h"

namespace {

using Row = velbrix::testing::TraceRow;
using velbrix::testing::FieldIs;
using velbrix::testing::FindFrame;

// How many frames a key may take to show in the trace: the game answers within a frame or two.
constexpr int kReaction = 10;

class MenuWalkTest : public ::testing::Test {
 protected:
  // Runs the script for `frames` frames; the trace, one row a frame. The script's first key
  // comes at kMenuReady: the menu must have come in and lit its first button by then.
  std::vector<Row> Walk(const std::string& script, int frames) {
    const auto r = folder_.Run(script, "--frames " + std::to_string(frames));
    EXPECT_EQ(r.Status, 0) << r.Output;
    int lit = 0;
    EXPECT_TRUE(FindFrame(r.Trace, 1, kMenuReady - 1, Sounded("B_Act"),
                          "the menu's first highlight before the script's first key", lit));
    return r.Trace;
  }
  std::string Saved(const char* name) { return folder_.Read(std::string("Data/Save/") + name); }

  // Whether `name` is among the sounds started in the row's frame.
  static std::function<bool(const Row&)> Sounded(const std::string& name) {
    return [name](const Row& row) {
      const auto it = row.find("Sounds");
      return it != row.end() && it->second.find(name) != std::string::npos;
    };
  }

  // The frame the scripts press their first key in.
  static constexpr int kMenuReady = 130;

  velbrix::testing::RunnerFolder folder_;
};

TEST_F(MenuWalkTest, FreshStartShowsTheMenuAndSavesTheDefaultsOnExit) {
  auto rows = Walk("140 close\n150-151 hold Y\n", 200);
  // The first highlight: button 1, with its sound, once the buttons have come in.
  int first = 0;
  ASSERT_TRUE(FindFrame(rows, 1, 200, Sounded("B_Act"), "the first highlight", first));
  EXPECT_GT(first, 120);
  EXPECT_EQ(rows[first - 1]["GameMode"], "0");
  EXPECT_EQ(rows[first - 1]["Selected"], "1");
  int asked = 0;
  EXPECT_TRUE(
      FindFrame(rows, 140, kReaction, FieldIs("DialogState", "9"), "the exit question", asked));
  // "Yes" ends the program in the frame it is pressed.
  EXPECT_EQ(rows.size(), 150u);

  std::string table;
  for (int i = 1; i <= 10; ++i)
    table += "ANONYMOUS\r\n" + std::to_string((11 - i) * 500) + "\r\n0\r\n0\r\n";
  EXPECT_EQ(Saved("hs"), table);
  EXPECT_EQ(Saved("options"), "0\r\n1\r\n1\r\n_______\r\n(\xA0\x96<z\xE2\xF6R>\r\n");
}

TEST_F(MenuWalkTest, EnterRightEnterStartsARaceWithTheSecondCar) {
  auto rows = Walk("130 key Enter\n140-141 hold Right\n150 key Enter\n", 160);
  int f = 0;
  EXPECT_TRUE(FindFrame(rows, 130, kReaction, FieldIs("GameMode", "8"), "the car selection", f));
  EXPECT_TRUE(FindFrame(rows, 140, kReaction, FieldIs("Selected", "8"), "the second car lit", f));
  ASSERT_TRUE(FindFrame(rows, 150, kReaction, FieldIs("GameMode", "1"), "the race", f));
  EXPECT_EQ(rows[f - 1]["SelectedCar"], "2");
}

TEST_F(MenuWalkTest, OptionsTextTakesTenLettersAndIsSavedOnExit) {
  std::string script =
      "130-131 hold Down\n"
      "135 key Enter\n"    // options
      "140-141 hold Up\n"  // round to the text field
      "145 key Enter\n";   // start typing
  for (int i = 0; i < 7; ++i)
    script += std::to_string(150 + i) + " key Backspace\n";
  script +=
      "160 type aB1 c.d\n"
      "165 type efghijklmn\n"
      "170 key Enter\n"  // typing ends
      "175 key Esc\n"    // back to the menu
      "180 close\n"
      "185-186 hold Y\n";
  auto rows = Walk(script, 200);
  int f = 0;
  EXPECT_TRUE(FindFrame(rows, 135, kReaction, FieldIs("GameMode", "2"), "the options", f));
  EXPECT_TRUE(FindFrame(rows, 145, kReaction, FieldIs("TextEditing", "1"), "typing", f));
  EXPECT_TRUE(FindFrame(rows, 150, kReaction, FieldIs("AddText", ""), "the text rubbed out", f));
  // Digits and full stops are not taken.
  EXPECT_TRUE(FindFrame(rows, 160, kReaction, FieldIs("AddText", "aB cd"), "the first text", f));
  // Of "efghijklmn" only what fits the ten letters goes in.
  ASSERT_TRUE(FindFrame(
      rows, 165, kReaction, [](const Row& row) { return row.at("AddText") != "aB cd"; },
      "the second text", f));
  EXPECT_EQ(rows[f - 1]["AddText"], "aB cdefghi");
  EXPECT_TRUE(FindFrame(rows, 170, kReaction, FieldIs("TextEditing", "0"), "typing ended", f));
  ASSERT_TRUE(FindFrame(rows, 175, kReaction, FieldIs("GameMode", "0"), "the menu", f));
  EXPECT_EQ(rows[f - 1]["Selected"], "2");
  const std::string options = Saved("options");
  EXPECT_EQ(options.substr(0, 21), "0\r\n1\r\n1\r\naB cdefghi\r\n");
}

TEST_F(MenuWalkTest, EscClosesEachScreenOverTheMenuAndLeavesNothingBehind) {
  const struct {
    int button;
    const char* mode;
  } screens[] = {{1, "8"}, {2, "2"}, {3, "3"}, {4, "4"}};
  for (const auto& s : screens) {
    SCOPED_TRACE("button " + std::to_string(s.button));
    std::string script;
    for (int i = 1; i < s.button; ++i)
      script += std::to_string(126 + 4 * i) + "-" + std::to_string(127 + 4 * i) + " hold Down\n";
    script += "150 key Enter\n160 key Esc\n";
    auto rows = Walk(script, 170);
    // The menu as Enter finds it.
    const Row& menu = rows[150 - 2];
    EXPECT_EQ(menu.at("Selected"), std::to_string(s.button));
    int f = 0;
    EXPECT_TRUE(FindFrame(rows, 150, kReaction, FieldIs("GameMode", s.mode), "the screen", f));
    ASSERT_TRUE(FindFrame(rows, 160, kReaction, FieldIs("GameMode", "0"), "the menu again", f));
    EXPECT_EQ(rows[f - 1]["Selected"], std::to_string(s.button));
    EXPECT_EQ(rows[f - 1]["SpriteTotal"], menu.at("SpriteTotal"));
  }
}

TEST_F(MenuWalkTest, HelpTurnsRoundFromTheFirstPageToTheLast) {
  auto rows = Walk(
      "130-131 hold Up\n"  // round to Exit
      "133-134 hold Up\n"
      "136-137 hold Up\n"  // Help
      "140 key Enter\n"
      "145-146 hold Left\n"  // to Previous
      "150-151 hold Left\n"  // page 5
      "155 key Esc\n",
      160);
  int f = 0;
  ASSERT_TRUE(FindFrame(rows, 140, 5, FieldIs("GameMode", "4"), "the help screen", f));
  EXPECT_EQ(rows[f - 1]["HelpPage"], "1");
  EXPECT_TRUE(FindFrame(rows, 145, 5, FieldIs("Selected", "7"), "Previous lit", f));
  EXPECT_TRUE(FindFrame(rows, 150, 5, FieldIs("HelpPage", "5"), "the last page", f));
  ASSERT_TRUE(FindFrame(rows, 155, 5, FieldIs("GameMode", "0"), "the menu again", f));
  EXPECT_EQ(rows[f - 1]["Selected"], "4");
}

}  // namespace
