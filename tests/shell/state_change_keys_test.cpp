// Every key, click and window event in the frames just before, at and just after each change of
// state a game goes through: the game never fails, leaves no sprite behind and always finds its
// way back to the main menu (or ends through the exit question).
//
// Each run boots a fresh game, drives it to the change with the same set-up, presses one thing
// at one frame and then plays on with a simple player that answers every dialog, until the main
// menu is back and at rest. The frame of the change is found once per case by a run without the
// extra input.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "car/my_car.h"
#include "runner/invariants.h"
#include "runner/script.h"
#include "screens/menu_button.h"
#include "support/game_fixture.h"

namespace velbrix {
namespace {

using runner::InputScript;

// A change of state to press keys around: how the game is set up, what the set-up plays, and
// how to see that the change has happened.
struct StateChange {
  const char* Name;
  bool InRace = true;
  // Called once, right after the race has been built (or after start-up for the menu cases).
  std::function<void(TMForm&)> Prepare{};
  // Script lines by frame, counted from the first frame after the set-up.
  std::string Script{};
  // Things done between frames, by frame, as the player would by a click.
  std::vector<std::pair<int, std::function<void(TMForm&)>>> Steps{};
  // True from the frame of the change on. Made fresh for each run, so it may count.
  std::function<std::function<bool(const TMForm&)>()> Reached{};
  // Yes in the send question, so that the sending is seen too.
  bool SendResult = false;
};

// The n-th frame at which the game enters (mode, dialog) from another screen or dialog.
std::function<std::function<bool(const TMForm&)>()> Entering(int32_t mode, Dialog dialog,
                                                             int n = 1) {
  return [=] {
    return [=, seen = 0, inside = false](const TMForm& f) mutable {
      const bool now = f.State.GameMode == mode && f.State.DialogState == dialog;
      if (now && !inside) ++seen;
      inside = now;
      return seen >= n;
    };
  };
}

std::function<std::function<bool(const TMForm&)>()> When(std::function<bool(const TMForm&)> p) {
  return [p] { return p; };
}

// Set-ups that bring the clock, the lives or the score to where the change comes quickly.
void ShortClock(TMForm& f) {
  f.State.TimeLeft = 300;
}
void LastLifeShortClock(TMForm& f) {
  f.State.Lives = 1;
  f.State.TimeLeft = 300;
}
void LastLifeGoodScore(TMForm& f) {
  LastLifeShortClock(f);
  f.State.Score = 99999;
}

// The player's car, while a race is under way.
TMyCarSprite* CarOf(const TMForm& f) {
  return f.Race != nullptr ? f.Race->PlayerCar.Get() : nullptr;
}

// The intro of a race takes 2000 ms; frame 200 is well into the race.
std::vector<StateChange> Changes() {
  auto crashAt = [](int32_t lives) {
    return std::vector<std::pair<int, std::function<void(TMForm&)>>>{{200, [lives](TMForm& f) {
                                                                        if (CarOf(f) == nullptr)
                                                                          return;
                                                                        f.State.Lives = lives;
                                                                        CarOf(f)->Crash();
                                                                      }}};
  };
  auto overTheLine =
      std::vector<std::pair<int, std::function<void(TMForm&)>>>{{200, [](TMForm& f) {
                                                                   if (CarOf(f) == nullptr) return;
                                                                   f.State.TimeLeft = 2000;
                                                                   f.Race->Course.FinishLineY =
                                                                       CarOf(f)->Y + 1;
                                                                 }}};
  auto toHighScores = std::vector<std::pair<int, std::function<void(TMForm&)>>>{
      {300,
       [](TMForm& f) {
         f.State.Selected = slots::kHighScores;
         f.ButtonClick(false);
       }},
      {330, [](TMForm& f) {
         f.State.Selected = slots::kClearTable;
         f.ButtonClick(false);
       }}};
  return {
      {.Name = "LevelIntroEnds", .Reached = Entering(modes::kRace, Dialog::None)},
      {.Name = "PauseOpens",
       .Script = "200 key P\n",
       .Reached = Entering(modes::kRace, Dialog::Pause)},
      {.Name = "PauseCloses",
       .Script = "200 key P\n",
       .Reached = Entering(modes::kRace, Dialog::None, 2)},
      {.Name = "FinishQuestionOpens",
       .Script = "200 key Esc\n",
       .Reached = Entering(modes::kRace, Dialog::FinishRace)},
      {.Name = "FinishQuestionAnsweredNo",
       .Script = "200 key Esc\n210 key N\n",
       .Reached = Entering(modes::kRace, Dialog::None, 2)},
      {.Name = "FinishQuestionAnsweredYes",
       .Script = "200 key Esc\n",
       .Reached = Entering(modes::kMainMenu, Dialog::None)},
      {.Name = "CloseInARace",
       .Script = "200 close\n",
       .Reached = Entering(modes::kRace, Dialog::FinishRace)},
      {.Name = "TimeOver",
       .Prepare = ShortClock,
       .Reached = Entering(modes::kRace, Dialog::TimeOver)},
      {.Name = "TimeOverEnds",
       .Prepare = ShortClock,
       .Reached = Entering(modes::kRace, Dialog::LevelIntro, 2)},
      {.Name = "GameOverByTheClock",
       .Prepare = LastLifeShortClock,
       .Reached = Entering(modes::kRace, Dialog::GameOver)},
      {.Name = "GameOverEndsInTheMenu",
       .Prepare = LastLifeShortClock,
       .Reached = Entering(modes::kMainMenu, Dialog::None)},
      {.Name = "FinishLine", .Steps = overTheLine, .Reached = When([](const TMForm& f) {
                                                     return CarOf(f) != nullptr &&
                                                            CarOf(f)->Finished == 1;
                                                   })},
      {.Name = "TimeBonusEndsInTheNextLevel",
       .Steps = overTheLine,
       .Reached = When([](const TMForm& f) { return f.State.Level == 2; })},
      {.Name = "WreckEndsWithLivesLeft", .Steps = crashAt(3), .Reached = When([](const TMForm& f) {
                                                                return f.State.Lives == 2 &&
                                                                       CarOf(f) != nullptr &&
                                                                       CarOf(f)->Status ==
                                                                           CarStatus::Driving;
                                                              })},
      {.Name = "WreckEndsTheGame",
       .Steps = crashAt(1),
       .Reached = Entering(modes::kRace, Dialog::GameOver)},
      {.Name = "NameEntryOpens",
       .Prepare = LastLifeGoodScore,
       .Reached = Entering(modes::kRace, Dialog::NameEntry)},
      {.Name = "SendQuestionOpens",
       .Prepare = LastLifeGoodScore,
       .Reached = Entering(modes::kRace, Dialog::SendResult)},
      {.Name = "SendQuestionAnsweredNo",
       .Prepare = LastLifeGoodScore,
       .Reached = Entering(modes::kHighScores, Dialog::None)},
      // "Sending..." opens, is shown and closes between two frames, as the result goes out.
      {.Name = "SendingTheResult",
       .Prepare = LastLifeGoodScore,
       .Reached = Entering(modes::kHighScores, Dialog::None),
       .SendResult = true},
      {.Name = "ExitQuestionOpens",
       .InRace = false,
       .Script = "300 close\n",
       .Reached = Entering(modes::kMainMenu, Dialog::ExitGame)},
      {.Name = "ExitQuestionAnsweredNo",
       .InRace = false,
       .Script = "300 close\n",
       .Reached = Entering(modes::kMainMenu, Dialog::None, 2)},
      {.Name = "ClearQuestionOpens",
       .InRace = false,
       .Steps = toHighScores,
       .Reached = Entering(modes::kHighScores, Dialog::ClearHighScores)},
      {.Name = "ClearQuestionAnsweredNo",
       .InRace = false,
       .Steps = toHighScores,
       .Reached = Entering(modes::kHighScores, Dialog::None, 2)},
  };
}

// What is pressed around the change: the keys, a click on each dialog button and beside them,
// and the window's own events.
struct Press {
  const char* Name;
  const char* Line;  // a script line without its frame number
};
constexpr Press kPresses[] = {
    {"Esc", "key Esc"},
    {"P", "key P"},
    {"Y", "key Y"},
    {"N", "key N"},
    {"Enter", "key Enter"},
    {"ClickYes", "click 340 405"},
    {"ClickNo", "click 450 405"},
    {"ClickOff", "click 60 560"},
    {"Close", "close"},
    {"Minimise", "minimise"},
    {"FocusLost", "focus-lost"},
};

void PrintTo(const StateChange& c, std::ostream* os) {
  *os << c.Name;
}

// What one game came to.
struct Outcome {
  int Change = 0;       // the frame of the change, 0 when it never came
  std::string Failure;  // what went wrong, empty when nothing did
};

class StateChangeKeysTest : public testing::GameFixture,
                            public ::testing::WithParamInterface<StateChange> {
 protected:
  // Plays one game: the set-up, the script, and after it a player that answers every dialog
  // and leaves every screen, until the main menu is at rest or the game has been left.
  //
  // With `knownChange` (the frame found by a first game), the game branches in the frames just
  // before, at and just after the change: for each press a child process takes over the game
  // as it stands, presses, plays on to the end and reports; the game itself goes on without
  // the press. What the branches report is in `branchFailures`.
  Outcome Play(const StateChange& c, int knownChange = 0) {
    Restart();
    Boot();
    // The menu slides in first.
    EXPECT_TRUE(FramesUntilMenuIsStill());
    restSprites_ = Form().MDXSpriteEngine.Engine().SpriteTotal;
    if (c.InRace) {
      Form().RemoveMainMenu();
      State().SelectedCar = 1;
      Form().StartRace();
    }
    if (c.Prepare) c.Prepare(Form());

    std::istringstream text(c.Script);
    const InputScript script = InputScript::Parse(text, c.Name);
    const int lastScripted = LastScriptFrame(c, script);
    std::optional<InputScript> press;  // in a branch: what it presses
    std::string pressName;
    int pressedAt = 0;
    int reportTo = -1;  // in a branch: the pipe to the game it branched from

    auto reached = c.Reached();
    Outcome out;
    int dwell = 0;  // frames on the same screen and dialog
    int32_t lastMode = State().GameMode;
    Dialog lastDialog = State().DialogState;
    int restoreAt = 0;
    int atRest = 0;
    auto finish = [&](Outcome o) {
      if (reportTo < 0) return o;
      // A branch ends here: it tells the game it branched from and goes.
      if (!o.Failure.empty())
        o.Failure = pressName + " at frame " + std::to_string(pressedAt) + ": " + o.Failure;
      (void)!write(reportTo, o.Failure.data(), o.Failure.size());
      _exit(o.Failure.empty() ? 0 : 1);
    };
    constexpr int kLastFrame = 5000;
    for (int f = 1; f <= kLastFrame; ++f) {
      if (reportTo < 0 && knownChange != 0 && f >= knownChange - 1 && f <= knownChange + 1) {
        for (const Press& p : kPresses) {
          if (Branch(f, p, press, pressName, pressedAt, reportTo)) break;
        }
      }
      for (const auto& [at, step] : c.Steps) {
        if (at == f) step(Form());
      }
      InputStates held = script.HeldAt(f);
      for (const InputScript* s :
           {&script, press ? static_cast<const InputScript*>(&*press) : nullptr}) {
        if (s == nullptr) continue;
        for (const auto& a : s->WindowActionsAt(f)) {
          Screen().SetMinimised(a.What == runner::ScriptAction::Minimise);
          if (a.What == runner::ScriptAction::Minimise) restoreAt = f + 5;
        }
        for (const auto& e : s->EventsAt(f)) {
          Push(e);
          if (e.Kind == WindowEventKind::FocusLost) restoreAt = f + 5;
        }
        for (size_t k = 0; k < held.Held.size(); ++k)
          held.Held[k] = held.Held[k] || s->HeldAt(f).Held[k];
      }
      Held() = held;
      if (f == restoreAt) {
        // The player comes back to the game.
        Screen().SetMinimised(false);
        Push({.Kind = WindowEventKind::Restore});
        Push({.Kind = WindowEventKind::FocusGained});
      }
      // Once the change is over, the player leaves the race.
      const int change = knownChange != 0 ? knownChange : out.Change;
      const bool leave = change != 0 && f > std::max({change, lastScripted, pressedAt}) + 30;
      Answer(c, dwell, leave);

      try {
        Frames(1);
      } catch (const std::exception& e) {
        out.Failure = std::string("the frame failed: ") + e.what();
        return finish(out);
      }
      if (Form().Terminated()) return finish(out);  // left through the exit question
      out.Failure = runner::CheckInvariants(Form());
      if (!out.Failure.empty()) {
        out.Failure = "after frame " + std::to_string(f) + ": " + out.Failure;
        return finish(out);
      }
      if (out.Change == 0 && reached(Form())) out.Change = f;

      if (State().GameMode != lastMode || State().DialogState != lastDialog) dwell = 0;
      ++dwell;
      lastMode = State().GameMode;
      lastDialog = State().DialogState;
      const bool inMenu = State().GameMode == modes::kMainMenu &&
                          State().DialogState == Dialog::None &&
                          State().MenuSlide == MenuSlideStage::Still;
      // Over once the script is done and the menu is at rest; the game that looks for the
      // change waits for it too (a press may well keep the change from coming).
      const bool done =
          f > std::max(lastScripted, pressedAt) && (knownChange != 0 || out.Change != 0);
      atRest = inMenu && done ? atRest + 1 : 0;
      if (atRest >= 10) {
        const int32_t sprites = Form().MDXSpriteEngine.Engine().SpriteTotal;
        if (sprites != restSprites_) {
          out.Failure = std::to_string(sprites - restSprites_) + " sprites left behind";
        }
        return finish(out);
      }
    }
    out.Failure = "the main menu did not come back in " + std::to_string(kLastFrame) +
                  " frames (mode " + std::to_string(State().GameMode) + ", dialog " +
                  std::to_string(DialogNumber(State().DialogState)) + ")";
    return finish(out);
  }

  // Runs `p` at frame `f` in a child process that carries on the game as it stands. In the
  // child: sets what it presses and returns true. In the game itself: waits for the child and
  // keeps what it reports; returns false.
  bool Branch(int f, const Press& p, std::optional<InputScript>& press, std::string& pressName,
              int& pressedAt, int& reportTo) {
    int fds[2];
    if (pipe(fds) != 0) {
      branchFailures.push_back("cannot make a pipe");
      return false;
    }
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
      close(fds[0]);
      std::istringstream line(std::to_string(f) + " " + p.Line + "\n");
      press = InputScript::Parse(line, p.Name);
      pressName = p.Name;
      pressedAt = f;
      reportTo = fds[1];
      return true;
    }
    close(fds[1]);
    std::string report;
    char buf[512];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
      report.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) {
      branchFailures.push_back(std::string(p.Name) + " at frame " + std::to_string(f) +
                               ": stopped by signal " + std::to_string(WTERMSIG(status)) + " " +
                               report);
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      branchFailures.push_back(report.empty() ? std::string(p.Name) + ": failed" : report);
    }
    return false;
  }

  static int LastScriptFrame(const StateChange& c, const InputScript& script) {
    int last = 0;
    for (const auto& a : script.Actions())
      last = std::max(last, a.Last > 0 ? a.Last : a.First);
    for (const auto& [at, step] : c.Steps)
      last = std::max(last, at);
    return last;
  }

  // The player after the set-up: answers each dialog after a moment (again and again, as a
  // press may come while the game is not the active application), gives up the race once the
  // change is over, and closes every screen drawn over the menu.
  void Answer(const StateChange& c, int dwell, bool leave) {
    auto key = [&](const char* line) {
      std::istringstream text(std::string("1 ") + line + "\n");
      const InputScript s = InputScript::Parse(text, "answer");
      for (const auto& e : s.EventsAt(1))
        Push(e);
      Held() = s.HeldAt(1);
    };
    const bool now = dwell > 0 && dwell % 20 == 0;
    const GameState& s = State();
    if (s.DialogState == Dialog::ExitGame || s.DialogState == Dialog::ClearHighScores) {
      if (now) key("key N");
      return;
    }
    switch (s.GameMode) {
      case modes::kMainMenu:
        break;
      case modes::kRace:
        switch (s.DialogState) {
          case Dialog::None:
            // Again and again: Esc does nothing while the screen shakes.
            if ((leave || dwell >= 2000) && now) key("key Esc");
            break;
          case Dialog::Pause:
            if (now) key("key P");
            break;
          case Dialog::FinishRace:
            if (now) key("key Y");
            break;
          case Dialog::NameEntry:
            if (dwell == 10) key("type Ada");
            if (now) key("key Enter");
            break;
          case Dialog::SendResult:
            if (now) key(c.SendResult ? "key Y" : "key N");
            break;
          default:
            break;  // the timed dialogs end by themselves
        }
        break;
      default:
        if (dwell >= 60 && now) key("key Esc");
        break;
    }
  }

  int32_t restSprites_ = 0;
  std::vector<std::string> branchFailures;
};

TEST_P(StateChangeKeysTest, AnyPressAroundTheChangeEndsBackInTheMenu) {
  const StateChange& c = GetParam();
  const Outcome first = Play(c);
  ASSERT_EQ(first.Failure, "");
  ASSERT_GT(first.Change, 0) << "the change never came";
  const Outcome again = Play(c, first.Change);
  EXPECT_EQ(again.Failure, "");
  EXPECT_EQ(again.Change, first.Change) << "the same game came to the change at another frame";
  for (const std::string& failure : branchFailures)
    ADD_FAILURE() << failure << " (the change at frame " << first.Change << ")";
}

INSTANTIATE_TEST_SUITE_P(EveryChange, StateChangeKeysTest, ::testing::ValuesIn(Changes()),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace velbrix
