/*
 * Tests of the high score table over a fresh data folder: the default table and its file of four
 * CRLF lines per entry (name, score and two reserved numbers), the round trip through that file,
 * and the check text derived from names and scores that start-up compares with the one in the
 * options file. Further tests cover which results qualify, where they are placed, the stable sort
 * over the ten places plus the extra eleventh, damaged and unreadable files, and saves that write
 * the table and options together or leave both unchanged.
 */
#include "records/high_scores.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "records/options.h"
#include "records/records_fixture.h"
#include "shell/form.h"

namespace velbrix {
namespace {

using testing::FreshFolderFixture;

// The default table as the game writes it.
std::string DefaultTableFile() {
  // Entry i scores (11 - i) × 500, so the scores run from 5000 for the first down to 500 for the
  // tenth.
  std::string text;
  for (int i = 1; i <= 10; ++i)
    text += "ANONYMOUS\r\n" + std::to_string((11 - i) * 500) + "\r\n0\r\n0\r\n";
  return text;
}

// The check text of the default table, as the options file of a fresh installation holds it.
const std::string kDefaultCheck = "(\xA0\x96<z\xE2\xF6R>";

class HighScoreTest : public FreshFolderFixture {
 protected:
  void SetTable(const std::vector<std::pair<std::string, int32_t>>& entries) {
    // Fills places 1 to 10 from the list, and any place past the list's end gets an empty entry.
    for (size_t i = 0; i < 10; ++i) {
      State().HighScores[i + 1] =
          i < entries.size() ? THighScore{entries[i].first, entries[i].second, 0, 0} : THighScore{};
    }
  }
  std::vector<int32_t> Scores() {
    std::vector<int32_t> scores;
    for (int i = 1; i <= 10; ++i)
      scores.push_back(State().HighScores[i].Score);
    return scores;
  }
};

TEST_F(HighScoreTest, DefaultTableIsWrittenWithTheExactLayout) {
  Form().ResetHighScores();
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(State().HighScores[i].Name, "ANONYMOUS");
    EXPECT_EQ(State().HighScores[i].Score, (11 - i) * 500);
  }
  // Made during start-up: nothing is written yet.
  EXPECT_FALSE(std::filesystem::exists(At("Data/Save")));
  EXPECT_EQ(Form().ComputeHighScoreCheck(), kDefaultCheck);

  Form().SaveHighScores();  // the folder is made on the way
  EXPECT_EQ(ReadFile("Data/Save/hs"), DefaultTableFile());
}

TEST_F(HighScoreTest, TableSurvivesTheRoundTripThroughItsFile) {
  const THighScore entries[10] = {{"Ann Lee", 90000, 0, 0}, {"", 8000, 7, -3}, {"  x  ", 700, 0, 0},
                                  {"\xE9t\xE9", 60, 0, 0},  {"b", 5, 0, 0},    {"c", 0, 0, 0},
                                  {"d", -1, 0, 0},          {"e", -20, 1, 2},  {"f", INT_MIN, 0, 0},
                                  {"g", INT_MAX, 0, 0}};
  for (int i = 0; i < 10; ++i)
    State().HighScores[i + 1] = entries[i];
  Form().SaveHighScores();
  // The second entry has an empty name, so its line appears as a bare CRLF straight after the
  // first entry's reserved numbers.
  EXPECT_NE(ReadFile("Data/Save/hs").find("Ann Lee\r\n90000\r\n0\r\n0\r\n\r\n8000\r\n7\r\n-3\r\n"),
            std::string::npos);
  // Resetting before the load means every value compared below comes from the file, not from what
  // was already in memory.
  Form().ResetHighScores();
  Form().LoadHighScores();
  for (int i = 0; i < 10; ++i) {
    const THighScore& e = State().HighScores[i + 1];
    EXPECT_EQ(e.Name, entries[i].Name) << i;
    EXPECT_EQ(e.Score, entries[i].Score) << i;
    EXPECT_EQ(e.Reserved1, entries[i].Reserved1) << i;
    EXPECT_EQ(e.Reserved2, entries[i].Reserved2) << i;
  }
}

TEST_F(HighScoreTest, CheckTextFollowsNamesAndLeadingDigits) {
  struct Case {
    std::vector<std::pair<std::string, int32_t>> table;
    std::string check;
  } cases[] = {
      // Position 2 takes only the name and score that reach it; the eight empty entries each
      // add their "0" to position 1.
      {{{"AB", 5}, {"C", 12}}, "\x8A\xD4"},
      // Digits past the longest name take no part.
      {{{"A", 123456}}, "\x22"},
      {{}, ""},
  };
  for (const Case& c : cases) {
    SetTable(c.table);
    EXPECT_EQ(Form().ComputeHighScoreCheck(), c.check);
    State().HighScoreCheck = c.check;
    // The check must match exactly: an empty table gives an empty check, and one added space is
    // enough to fail.
    EXPECT_TRUE(Form().HighScoreCheckValid());
    State().HighScoreCheck = c.check + " ";
    EXPECT_FALSE(Form().HighScoreCheckValid());
  }
}

TEST_F(HighScoreTest, QualifyingScoreBeatsAtLeastOneEntry) {
  Form().ResetHighScores();
  const std::pair<int32_t, bool> cases[] = {
      {500, false}, {501, true}, {0, false}, {-5, false}, {5001, true}};
  for (const auto& [score, qualifies] : cases) {
    State().Score = score;
    EXPECT_EQ(Form().QualifiesForHighScores(), qualifies) << score;
  }
}

TEST_F(HighScoreTest, NewResultGoesBelowEqualScoresAndPushesTheLastOut) {
  struct Case {
    int32_t score;
    int place;
  } cases[] = {{501, 10}, {3000, 6}, {5000, 2}, {5001, 1}, {2750, 6}};
  for (const Case& c : cases) {
    Form().ResetHighScores();
    State().PlayerName = "Zed";
    State().Score = c.score;
    Form().InsertHighScore();
    EXPECT_EQ(State().HighScores[c.place].Name, "Zed") << c.score;
    EXPECT_EQ(State().HighScores[c.place].Score, c.score);
    // The former tenth entry drops to the extra place; the rest keep their order.
    EXPECT_EQ(State().HighScores[11].Score, 500);
    EXPECT_EQ(State().HighScores[11].Name, "ANONYMOUS");
    for (int i = 1; i < 10; ++i)
      EXPECT_GE(State().HighScores[i].Score, State().HighScores[i + 1].Score);
  }
}

TEST_F(HighScoreTest, SortKeepsTheOrderOfEqualScores) {
  // Slot 11 takes part in the sort: the 30s keep their order as b, d, g, followed by e at 20, then
  // a, c, f at 10, with the empty entries last.
  SetTable({{"a", 10}, {"b", 30}, {"c", 10}, {"d", 30}, {"e", 20}, {"f", 10}});
  State().HighScores[11] = THighScore{"g", 30, 0, 0};
  Form().SortHighScores();
  std::string order;
  for (int i = 1; i <= 11; ++i)
    order += State().HighScores[i].Name.empty() ? "." : State().HighScores[i].Name;
  EXPECT_EQ(order, "bdgeacf....");
}

TEST_F(HighScoreTest, DamagedFilesLoadWhatTheyCanAndDefaultTheRest) {
  const std::string longLine(5000, 'x');
  struct Case {
    const char* what;
    std::string file;
    THighScore first;
    THighScore second;
  } cases[] = {
      {"short", "Bob\r\n7000\r\n", {"Bob", 7000, 0, 0}, {"", 0, 0, 0}},
      {"line feeds only", "Bob\n7000\n1\n2\nAl\n9\n", {"Bob", 7000, 1, 2}, {"Al", 9, 0, 0}},
      {"no number", "Bob\r\nlots\r\nx\r\n\r\nAl\r\n-\r\n", {"Bob", 5000, 0, 0}, {"Al", 4500, 0, 0}},
      {"blanks and trailing words",
       "Bob\r\n \t 42 points\r\n-7\r\n+3\r\n",
       {"Bob", 42, -7, 3},
       {"", 0, 0, 0}},
      {"beyond 32 bits",
       "Bob\r\n2147483648\r\n-2147483648\r\n99999999999999999999\r\n",
       {"Bob", 5000, INT_MIN, 0},
       {"", 0, 0, 0}},
      {"binary",
       std::string("\0\x01\xFF\r\n\x80\x90\r\n", 9),
       {std::string("\0\x01\xFF", 3), 5000, 0, 0},
       {"", 0, 0, 0}},
      {"very long lines",
       longLine + "\r\n" + longLine + "\r\n0\r\n0\r\nAl\r\n1\r\n",
       {"ANONYMOUS", 5000, 0, 0},
       {"Al", 1, 0, 0}},
  };
  for (const Case& c : cases) {
    WriteFile("Data/Save/hs", c.file);
    ::testing::internal::CaptureStderr();
    Form().LoadHighScores();
    const std::string warnings = ::testing::internal::GetCapturedStderr();
    for (const auto& [got, want] :
         {std::pair{State().HighScores[1], c.first}, std::pair{State().HighScores[2], c.second}}) {
      EXPECT_EQ(got.Name, want.Name) << c.what;
      EXPECT_EQ(got.Score, want.Score) << c.what;
      EXPECT_EQ(got.Reserved1, want.Reserved1) << c.what;
      EXPECT_EQ(got.Reserved2, want.Reserved2) << c.what;
    }
    // A value that had to be replaced is reported with the file it came from.
    const bool replaced = std::string(c.what) != "short" &&
                          std::string(c.what) != "line feeds only" &&
                          std::string(c.what) != "blanks and trailing words";
    EXPECT_EQ(warnings.find("Data/Save/hs, line") != std::string::npos, replaced)
        << c.what << ": " << warnings;
  }
}

TEST_F(HighScoreTest, UnreadableFileGivesTheDefaultTable) {
  State().HighScores[1].Name = "left over";
  // A folder at the file's path cannot be read as a file, so the load falls back to the default
  // table and overwrites the leftover name.
  std::filesystem::create_directories(At("Data/Save/hs"));  // a folder where the file should be
  Form().LoadHighScores();
  EXPECT_EQ(State().HighScores[1].Name, "ANONYMOUS");
  EXPECT_EQ(State().HighScores[10].Score, 500);
  EXPECT_FALSE(FileReadable(At("Data/Save/hs")));
  EXPECT_FALSE(FileReadable(""));
  EXPECT_FALSE(FileReadable(At("Data/Save/none")));
}

// Start-up: the saved table is kept only when the check text in the options file matches it.
TEST_F(HighScoreTest, StartUpKeepsOnlyATableThatPassesItsCheck) {
  std::string edited = DefaultTableFile();
  // Changing 4500 to 4501 leaves the stored default check out of date, so the table must be
  // rejected.
  edited.replace(edited.find("4500"), 4, "4501");
  const std::string mine =
      "Ann\r\n9000\r\n0\r\n0\r\n" +
      DefaultTableFile().substr(std::string("ANONYMOUS\r\n5000\r\n0\r\n0\r\n").size());
  // The same table as the file "mine" is put in memory so that its check text can be computed for
  // the options file.
  State().HighScores[1] = THighScore{"Ann", 9000, 0, 0};
  for (int i = 2; i <= 10; ++i)
    State().HighScores[i] = THighScore{"ANONYMOUS", (11 - i) * 500, 0, 0};
  const std::string mineCheck = Form().ComputeHighScoreCheck();
  struct Case {
    const char* what;
    std::string table;
    const char* options;  // null: no options file
    std::string check;
    const char* first;
  } cases[] = {
      {"fresh installation", "", nullptr, "", "ANONYMOUS"},
      {"table of the original game", mine, "0\r\n1\r\n1\r\n_______\r\n", mineCheck, "Ann"},
      {"table edited by hand", edited, "0\r\n1\r\n1\r\n_______\r\n", kDefaultCheck, "ANONYMOUS"},
      {"table without options", mine, nullptr, "", "ANONYMOUS"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(At("Data/Save"));
    Restart();
    if (!c.table.empty()) WriteFile("Data/Save/hs", c.table);
    // The options file is three lines, then a name line, then the check line.
    if (c.options) WriteFile("Data/Save/options", c.options + c.check + "\r\n");
    Boot();
    EXPECT_EQ(State().HighScores[1].Name, c.first) << c.what;
    // Every case has 4500 in the second place: "mine" keeps the default entries below Ann, and
    // every rejected table falls back to the defaults.
    EXPECT_EQ(State().HighScores[2].Score, 4500) << c.what;
    // Start-up itself writes nothing: the files are as they were.
    EXPECT_EQ(ReadFile("Data/Save/hs"), c.table) << c.what;
  }
}

TEST_F(HighScoreTest, ChangedTableIsSavedAtOnceWithAMatchingCheck) {
  // No table file exists, so the default table loads, and the check stored in the options matches
  // it.
  WriteFile("Data/Save/options", "1\r\n0\r\n1\r\nmine\r\n" + kDefaultCheck + "\r\n");
  Boot();
  State().PlayerName = "Zed";
  State().Score = 4200;
  // 4200 falls between 4500 and 4000 and takes the third place, and both files are written at
  // once.
  Form().InsertHighScore();
  const std::string check = Form().ComputeHighScoreCheck();
  EXPECT_NE(check, kDefaultCheck);
  EXPECT_EQ(ReadFile("Data/Save/options"), "1\r\n0\r\n1\r\nmine\r\n" + check + "\r\n");
  EXPECT_NE(ReadFile("Data/Save/hs").find("Zed\r\n4200\r\n0\r\n0\r\n"), std::string::npos);

  // The next run, without a normal end to this one, starts with the new entry.
  Restart();
  Boot();
  EXPECT_EQ(State().HighScores[3].Name, "Zed");

  // Clearing the table is kept at once too.
  Form().ResetHighScores();
  EXPECT_EQ(ReadFile("Data/Save/hs"), DefaultTableFile());
  EXPECT_EQ(ReadFile("Data/Save/options"), "1\r\n0\r\n1\r\nmine\r\n" + kDefaultCheck + "\r\n");
}

TEST_F(HighScoreTest, FailedSaveKeepsTheOldFilesAndSaysSo) {
  Form().ResetHighScores();
  State().GameMode = modes::kMainMenu;
  // Either save writes the table and the options as one: when the journal that makes the new
  // pair the saved one cannot take its place, neither file changes, so the two stay matched.
  for (void (TMForm::*save)() : {&TMForm::SaveHighScores, &TMForm::SaveOptions}) {
    WriteFile("Data/Save/hs", "old table");
    WriteFile("Data/Save/options", "old options");
    // A folder containing a file sits where the journal goes, so the journal cannot be put in
    // place.
    std::filesystem::create_directories(At("Data/Save/save.journal/in the way"));
    ::testing::internal::CaptureStderr();
    (Form().*save)();
    Form().ResetHighScores();
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadFile("Data/Save/hs"), "old table");
    EXPECT_EQ(ReadFile("Data/Save/options"), "old options");
    EXPECT_NE(errors.find("cannot save \"" + At("Data/Save/save.journal") + "\": Is a directory"),
              std::string::npos)
        << errors;
    // After the failure only the two files and the lock may remain, so no partial or temporary
    // file is left in the folder.
    std::filesystem::remove_all(At("Data/Save/save.journal"));
    for (const auto& entry : std::filesystem::directory_iterator(At("Data/Save"))) {
      const std::string name = entry.path().filename();
      EXPECT_TRUE(name == "hs" || name == "options" || name == "save.lock") << "left: " << name;
    }
  }
  // A file where the folder should be.
  std::filesystem::remove_all(At("Data/Save"));
  // With a file in place of the Save folder, the save reports "cannot save" and leaves that file
  // untouched.
  WriteFile("Data/Save", "not a folder");
  ::testing::internal::CaptureStderr();
  Form().SaveHighScores();
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("cannot save"), std::string::npos);
  EXPECT_EQ(ReadFile("Data/Save"), "not a folder");
}

}  // namespace
}  // namespace velbrix
