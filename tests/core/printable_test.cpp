// Text from a file shown in a message: what a terminal would act on is written as "\xNN", and
// everything a person wrote stays as it is.

#include "core/printable.h"

#include <gtest/gtest.h>

#include <string>

namespace velbrix {
namespace {

TEST(Printable, EscapesWhatATerminalWouldActOnAndKeepsTheRest) {
  struct Case {
    std::string text;
    std::string shown;
  } const cases[] = {
      {"window_width = 800", "window_width = 800"},
      {"C:\\games", "C:\\games"},
      {"Gr\xc3\xbc\xc3\x9f"
       "e \xe2\x82\xac \xf0\x9f\x9a\x97",
       "Gr\xc3\xbc\xc3\x9f"
       "e \xe2\x82\xac \xf0\x9f\x9a\x97"},
      {"\x1b[2J\x1b]0;owned\x07", "\\x1b[2J\\x1b]0;owned\\x07"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"tab\there\r\n\x7f", "tab\\x09here\\x0d\\x0a\\x7f"},
      {"\xc2\x9b"
       "31m",
       "\\xc2\\x9b31m"},  // CSI as UTF-8 writes it
      {"\x9b"
       "31m",
       "\\x9b31m"},                                  // and as one byte
      {"\xc3", "\\xc3"},                             // a letter cut short
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},           // a UTF-16 surrogate
      {"\xc0\xaf", "\\xc0\\xaf"},                    // an overlong '/'
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // past U+10FFFF
  };
  for (const Case& c : cases)
    EXPECT_EQ(Printable(c.text), c.shown) << c.shown;
}

}  // namespace
}  // namespace velbrix
