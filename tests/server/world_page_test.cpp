/*
 * Checks three things on the score server: game text read as Windows-1252 and turned into UTF-8,
 * one page of the table rendered as HTML and as JSON with every text escaped, and where the day
 * and month periods begin.
 */
#include "world_page.h"

#include <gtest/gtest.h>

#include <string>

namespace velbrix::scores {
namespace {

TEST(WorldPage, GameTextBecomesUtf8) {
  const struct {
    std::string In, Out;
  } cases[] = {
      {"Ada", "Ada"},
      {"\xE9\xFC\xFF", "\xC3\xA9\xC3\xBC\xC3\xBF"},   // é ü ÿ
      {"\x80", "\xE2\x82\xAC"},                       // the euro sign of Windows-1252
      {"\x8A\x9F", "\xC5\xA0\xC5\xB8"},               // Š Ÿ
      {"\x81\x8D\x8F\x90\x9D", std::string(5, '?')},  // unused: five replacement characters
      {"\xA0\xBF", "\xC2\xA0\xC2\xBF"},
  };
  for (const auto& c : cases) {
    std::string want = c.Out;
    // Five question marks mark the case whose every byte must become U+FFFD, which is three bytes
    // in UTF-8, so the wanted string is built here rather than written in the table.
    if (want == std::string(5, '?')) {
      want.clear();
      for (int i = 0; i < 5; ++i)
        want += "\xEF\xBF\xBD";
    }
    EXPECT_EQ(Cp1252ToUtf8(c.In), want) << c.In;
  }
}

TEST(WorldPage, EveryTextIsEscapedAndThePageFitsAPhone) {
  TableView view;
  view.Total = 250;
  // 86400 * 365 seconds is one year after the epoch, and 1970 had 365 days, so this row must show
  // the date 1971-01-01.
  view.Page = 2;
  view.Rows = {StoredResult{7, "<script>", 1234, "a&b\"'", 86400 * 365, "10.0.0.1"},
               StoredResult{8, "x|y=\xE9", 99, "_______", 0, "10.0.0.2"}};
  const std::string html = RenderHtml(view);
  EXPECT_EQ(html.find("<script>"), std::string::npos);
  EXPECT_NE(html.find("&lt;script&gt;"), std::string::npos);
  EXPECT_NE(html.find("a&amp;b&quot;&#39;"), std::string::npos);
  EXPECT_NE(html.find("x|y=\xC3\xA9"), std::string::npos);
  // On Page 2 the rows are expected at places 101 and 102, which means 100 to a page, so a Total
  // of 250 makes three pages and the page=3 link.
  EXPECT_NE(html.find("<td class=\"n\">101</td>"), std::string::npos) << "places go on from page 1";
  EXPECT_NE(html.find("1971-01-01"), std::string::npos);
  EXPECT_NE(html.find("name=\"viewport\""), std::string::npos);
  EXPECT_NE(html.find("charset=\"utf-8\""), std::string::npos);
  EXPECT_NE(html.find("page=3"), std::string::npos) << "a third page is linked";
  EXPECT_NE(html.find("&larr;"), std::string::npos) << "and the first";

  const std::string json = RenderJson(view);
  EXPECT_NE(json.find("\"name\":\"\\u003cscript>\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"country\":\"a&b\\\"'\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"total\":250"), std::string::npos);
  EXPECT_NE(json.find("\"place\":102"), std::string::npos);
}

TEST(WorldPage, PeriodsBeginAtMidnightUtc) {
  const int64_t t = 1'700'000'000;  // 2023-11-14 22:13:20 UTC
  EXPECT_EQ(PeriodStart(Period::AllTime, t), 0);
  // 22:13:20 is 80,000 seconds into the day, so the day starts at 1'700'000'000 - 80'000.
  EXPECT_EQ(PeriodStart(Period::Today, t), 1'699'920'000);      // 2023-11-14
  EXPECT_EQ(PeriodStart(Period::ThisMonth, t), 1'698'796'800);  // 2023-11-01
}

}  // namespace
}  // namespace velbrix::scores
