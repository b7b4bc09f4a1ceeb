#include "result_code/result_code.h"

#include <gtest/gtest.h>

#include <string>

namespace velbrix {
namespace {

TEST(ResultCode, WhatTheGameWritesReadsBackFieldForField) {
  const ResultFields cases[] = {
      {"ANONYMOUS", 5000, "_______"},
      {"", 0, "_______"},
      {"Ada", 2147483647, ""},
      // The separators inside a name or an additional text.
      {"a|b=c", 7, "x=y|z"},
      {"|score=1", 12, "|add="},
      {"=|=|=|=|=|", 99, "|z=0"},
      {"n|z=", 5, "|z="},
      {"<script>", 40, "ab cd"},
      // 8-bit characters, whatever their code.
      {"\xE9\xFF\x80\x01", 1, "\xA0\xFE"},
      {std::string("a\0b", 3), 3, ""},
  };
  for (const ResultFields& c : cases) {
    const std::string symbols = EncodeResult(c.Name, c.Score, c.AddText);
    const DecodedResult back = DecodeResult(symbols);
    ASSERT_TRUE(back.Fields.has_value()) << c.Name << ": " << back.Error;
    EXPECT_EQ(*back.Fields, c) << c.Name;
  }
}

TEST(ResultCode, SymbolsBackToTextForAnyLength) {
  // Texts of every length to 11, so every front fill of 0..4 bits occurs.
  std::string text;
  for (int n = 0; n <= 11; ++n) {
    const std::string symbols = BitsToSymbols(TextToBits(text));
    const auto back = SymbolsToText(symbols);
    ASSERT_TRUE(back.has_value()) << n;
    EXPECT_EQ(*back, text);
    text += static_cast<char>(0xF1 - n * 13);
  }
  EXPECT_EQ(SymbolsToText("GC2VD"), "abc");
}

TEST(ResultCode, RefusesSymbolsThatTheEncoderCannotWrite) {
  const std::string good = EncodeResult("Ada", 1234, "_______");
  struct Case {
    std::string symbols;
    const char* why;
  } cases[] = {
      {"G", "one symbol holds no whole character"},
      {"GC2VDA", "a symbol too many after a whole text"},
      {good.substr(0, good.size() - 1), "one symbol cut off"},
      {"9C2VD", "the front fill bits set"},
      {"GC2Vd", "a lower-case symbol"},
      {"GC2V0", "the digit 0"},
      {"GCIVD", "the letter I"},
      {"GC2VO", "the letter O"},
      {"GCZVD", "the letter Z"},
      {"GC VD", "a space"},
      {"GC%VD", "an escape"},
      {std::string("GC\0VD", 5), "a zero byte"},
      {"GC\xC3\x89VD", "an 8-bit byte"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(SymbolsToText(c.symbols, &error).has_value()) << c.why;
    EXPECT_FALSE(error.empty()) << c.why;
    EXPECT_FALSE(DecodeResult(c.symbols).Fields.has_value()) << c.why;
  }
}

TEST(ResultCode, RefusesTextsThatAreNoResult) {
  // Each text is filled to a multiple of five where the case is not about the fill itself, so
  // that only the fault named is at work.
  auto filled = [](std::string t) {
    while (t.size() % 5 != 0)
      t += '0';
    return t;
  };
  struct Case {
    std::string text;
    const char* why;
  } cases[] = {
      {"", "empty"},
      {"type=0|name=Ada|score=1|key=X|p=|add=|z=0", "one fill character too few"},
      {"type=0|name=Ada|score=1|key=X|p=|add=|z=00000", "five fill characters"},
      {filled("type=1|name=Ada|score=1|key=X|p=|add=|z="), "another type"},
      {filled("name=Ada|score=1|key=X|p=|add=|z="), "no type"},
      {filled("type=0|name=Ada|score=1|key=X|p=|add="), "no closing field"},
      {"type=0|name=Adam|score=1|key=X|p=|add=|z=0a00", "a fill that is not zeros"},
      {filled("type=0|name=Ada|key=X|p=|add=|z="), "no score"},
      {filled("type=0|name=Ada|score=|key=X|p=|add=|z="), "an empty score"},
      {filled("type=0|name=Ada|score=12a|key=X|p=|add=|z="), "a score with a letter"},
      {filled("type=0|name=Ada|score=007|key=X|p=|add=|z="), "leading zeros"},
      {filled("type=0|name=Ada|score=+7|key=X|p=|add=|z="), "a plus sign"},
      {filled("type=0|name=Ada|score=-0|key=X|p=|add=|z="), "minus zero"},
      {filled("type=0|name=Ada|score= 7|key=X|p=|add=|z="), "a space before the score"},
      {filled("type=0|name=Ada|score=2147483648|key=X|p=|add=|z="), "past 32 bits"},
      {filled("type=0|name=Ada|score=-2147483649|key=X|p=|add=|z="), "below 32 bits"},
      {filled("type=0|name=Ada|score=1|key=Y|p=|add=|z="), "another key"},
      {filled("type=0|name=Ada|score=1|key=X|p=1|add=|z="), "a p field that is not empty"},
      {filled("type=0|name=Ada|score=1|p=|key=X|add=|z="), "fields out of order"},
      {filled("type=0|name=Ada|score=1|key=X|p=|ad=|z="), "a misspelt key"},
      // A name holding the score's fields whole can be read two ways.
      {filled("type=0|name=|score=1|key=X|p=|add=|score=2|key=X|p=|add=|z="), "two readings"},
  };
  for (const Case& c : cases) {
    const DecodedResult r = ParseSubmissionText(c.text);
    EXPECT_FALSE(r.Fields.has_value()) << c.why << ": " << c.text;
    EXPECT_FALSE(r.Error.empty()) << c.why;
    // Through the symbols too: each case is refused whatever path it takes.
    EXPECT_FALSE(DecodeResult(BitsToSymbols(TextToBits(c.text))).Fields.has_value()) << c.why;
  }
  // A negative score is still a result; whether a game can reach it is for the reader to say.
  EXPECT_EQ(ParseSubmissionText(SubmissionText("Ada", -5, "")).Fields,
            (ResultFields{"Ada", -5, ""}));
}

}  // namespace
}  // namespace velbrix
