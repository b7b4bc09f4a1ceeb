#pragma once

// The world table as a web page and as JSON.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store.h"

namespace velbrix::scores {

inline constexpr int64_t kPageSize = 100;

enum class Period { AllTime, ThisMonth, Today };

// The first second of the period that holds `now` (UTC); 0 for all time.
int64_t PeriodStart(Period period, int64_t now);

// The game's 8-bit text (Windows-1252) as UTF-8; bytes that code page leaves unused become
// U+FFFD.
std::string Cp1252ToUtf8(std::string_view text);
std::string HtmlEscape(std::string_view utf8);
std::string JsonEscape(std::string_view utf8);

struct TableView {
  Period Shown = Period::AllTime;
  int64_t Page = 1;                // from 1
  int64_t Total = 0;               // results in the period
  std::vector<StoredResult> Rows;  // this page's
};

std::string RenderHtml(const TableView& view);
std::string RenderJson(const TableView& view);

}  // namespace velbrix::scores
