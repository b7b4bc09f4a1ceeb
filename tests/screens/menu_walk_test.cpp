// Walks through the menus with the runner, as a player would, in a working folder of its own.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/runner_harness.h"

namespace {

using Row = velbrix::testing::TraceRow;

// Each test gets a runner folder of its own. Script lines name frames with an action ("key",
// "hold" over a range, "type", "close"), and the tests read the effect of an action at frame N
// from trace row N-1.
class MenuWalkTest : public ::testing::Test {
 protected:
  // Runs the script for `frames` frames; the trace, one row a frame.
  std::vector<Row> Walk(const std::string& script, int frames) {
    // A non-zero exit status fails the test and prints the runner's output, but the trace is still
    // returned.
    const auto r = folder_.Run(script, "--frames " + std::to_string(frames));
    EXPECT_EQ(r.Status, 0) << r.Output;
    return r.Trace;
  }
  std::string Saved(const char* name) { return folder_.Read(std::string("Data/Save/") + name); }

  velbrix::testing::RunnerFolder folder_;
};

TEST_F(MenuWalkTest, FreshStartShowsTheMenuAndSavesTheDefaultsOnExit) {
  auto rows = Walk("140 close\n150-151 hold Y\n", 200);
  // The first highlight: button 1, with its sound, once the buttons have come in.
  size_t first = 0;
  // The first row with a "B_Act" sound marks the first highlight. It comes after frame 120 because
  // the panels take about 61 frames and the buttons 64.
  while (first < rows.size() && rows[first]["Sounds"].find("B_Act") == std::string::npos)
    ++first;
  ASSERT_LT(first, rows.size());
  EXPECT_GT(first, 120u);
  EXPECT_EQ(rows[first]["GameMode"], "0");
  EXPECT_EQ(rows[first]["Selected"], "1");
  EXPECT_EQ(rows[139]["DialogState"], "9");
  // "Yes" ends the program in the frame it is pressed.
  EXPECT_EQ(rows.size(), 150u);

  // The default table has ten rows named "ANONYMOUS", scored from 5000 down to 500 in steps of
  // 500, each followed by two zero lines, all with CRLF line ends.
  std::string table;
  for (int i = 1; i <= 10; ++i)
    table += "ANONYMOUS\r\n" + std::to_string((11 - i) * 500) + "\r\n0\r\n0\r\n";
  EXPECT_EQ(Saved("hs"), table);
  EXPECT_EQ(Saved("options"), "0\r\n1\r\n1\r\n_______\r\n(\xA0\x96<z\xE2\xF6R>\r\n");
}

TEST_F(MenuWalkTest, EnterRightEnterStartsARaceWithTheSecondCar) {
  auto rows = Walk("130 key Enter\n140-141 hold Right\n150 key Enter\n", 160);
  EXPECT_EQ(rows[129]["GameMode"], "8");
  EXPECT_EQ(rows[140]["Selected"], "8");
  EXPECT_EQ(rows[149]["GameMode"], "1");
  EXPECT_EQ(rows[149]["SelectedCar"], "2");
}

TEST_F(MenuWalkTest, OptionsTextTakesTenLettersAndIsSavedOnExit) {
  std::string script =
      "130-131 hold Down\n"
      "135 key Enter\n"    // options
      "140-141 hold Up\n"  // round to the text field
      "145 key Enter\n";   // start typing
  // Seven Backspaces empty the seven-character default text. Typing then keeps only letters and
  // spaces ("aB1 c.d" becomes "aB cd"), and stops at ten characters, so only "efghi" of the next
  // run is taken.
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
  EXPECT_EQ(rows[134]["GameMode"], "2");
  EXPECT_EQ(rows[144]["TextEditing"], "1");
  EXPECT_EQ(rows[156]["AddText"], "");
  EXPECT_EQ(rows[159]["AddText"], "aB cd");
  EXPECT_EQ(rows[164]["AddText"], "aB cdefghi");
  EXPECT_EQ(rows[169]["TextEditing"], "0");
  EXPECT_EQ(rows[174]["GameMode"], "0");
  EXPECT_EQ(rows[174]["Selected"], "2");
  const std::string options = Saved("options");
  // The 21 characters are three one-digit lines, the ten-letter text and its CRLF.
  EXPECT_EQ(options.substr(0, 21), "0\r\n1\r\n1\r\naB cdefghi\r\n");
}

TEST_F(MenuWalkTest, EscClosesEachScreenOverTheMenuAndLeavesNothingBehind) {
  const struct {
    int button;
    const char* mode;
  } screens[] = {{1, "8"}, {2, "2"}, {3, "3"}, {4, "4"}};
  for (const auto& s : screens) {
    std::string script;
    // The Down presses fall at frames 130-131, 134-135 and so on, one per button before the
    // target, all ahead of the Enter at frame 150.
    for (int i = 1; i < s.button; ++i)
      script += std::to_string(126 + 4 * i) + "-" + std::to_string(127 + 4 * i) + " hold Down\n";
    script += "150 key Enter\n160 key Esc\n";
    auto rows = Walk(script, 170);
    EXPECT_EQ(rows[148]["Selected"], std::to_string(s.button));
    EXPECT_EQ(rows[149]["GameMode"], s.mode) << s.button;
    EXPECT_EQ(rows[159]["GameMode"], "0") << s.button;
    EXPECT_EQ(rows[159]["Selected"], std::to_string(s.button));
    // Equal sprite totals before opening and after Esc show that the screen removed every sprite
    // it added.
    EXPECT_EQ(rows[159]["SpriteTotal"], rows[148]["SpriteTotal"]) << s.button;
  }
}

TEST_F(MenuWalkTest, HelpTurnsRoundFromTheFirstPageToTheLast) {
  // Three Up presses from Start wrap round to Exit and then step back to Help. In the help screen
  // Left moves to Previous, and pressing it on page 1 wraps to page 5.
  auto rows = Walk(
      "130-131 hold Up\n"  // round to Exit
      "133-134 hold Up\n"
      "136-137 hold Up\n"  // Help
      "140 key Enter\n"
      "145-146 hold Left\n"  // to Previous
      "150-151 hold Left\n"  // page 5
      "155 key Esc\n",
      160);
  EXPECT_EQ(rows[139]["GameMode"], "4");
  EXPECT_EQ(rows[139]["HelpPage"], "1");
  EXPECT_EQ(rows[144]["Selected"], "7");
  EXPECT_EQ(rows[149]["HelpPage"], "5");
  EXPECT_EQ(rows[154]["GameMode"], "0");
  EXPECT_EQ(rows[154]["Selected"], "4");
}

}  // namespace
