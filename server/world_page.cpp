/*
 * Turns one page of stored results into an HTML page or a JSON document for the world table. The
 * game's name and country bytes go through Cp1252ToUtf8 and then HtmlEscape or JsonEscape before
 * they reach the output; dates are printed in UTC. PeriodStart gives the earliest receive time of
 * a period, which callers can use as the `since` bound for the store's queries. Both renderers
 * number places from the page's first row, so TableView's Page, Total and Rows must describe the
 * same page of the same period.
 */
#include "world_page.h"

#include <ctime>

namespace velbrix::scores {
namespace {

// Windows-1252's characters for the bytes 0x80..0x9F; 0 where the code page has none.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Encodes one code point in one to three bytes, which covers every code point below 0x10000. For
// example, 0xE9 becomes 0xC3 (0xC0 | 0xE9 >> 6) followed by 0xA9 (0x80 | 0xE9 & 0x3F).
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Formats the date in UTC as year-month-day. The 32-byte buffer holds the ten characters and the
// terminator with room to spare.
std::string Date(int64_t time) {
  const std::time_t t = static_cast<std::time_t>(time);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%d", &tm);
  return buffer;
}

// Any value that matches no case, AllTime included, falls through to "all".
const char* PeriodKey(Period p) {
  switch (p) {
    case Period::ThisMonth:
      return "month";
    case Period::Today:
      return "today";
    case Period::AllTime:
      break;
  }
  return "all";
}

const char* PeriodTitle(Period p) {
  switch (p) {
    case Period::ThisMonth:
      return "This month";
    case Period::Today:
      return "Today";
    case Period::AllTime:
      break;
  }
  return "All time";
}

// The separators are written as &amp; because the link is only ever placed inside an HTML href
// attribute. The period is left out for all time and the page number for page 1, so the default
// view keeps the shortest link.
std::string PageLink(Period period, int64_t page) {
  std::string link = "/cgi/version.pl?prg=Velbrix&amp;show&amp;type=0";
  if (period != Period::AllTime) link += std::string("&amp;period=") + PeriodKey(period);
  if (page > 1) link += "&amp;page=" + std::to_string(page);
  return link;
}

// The menu's look: dark steel panels with an orange edge, steel-grey labels.
constexpr const char* kStyle = R"(
body{margin:0;background:#06080c;color:#c9d3de;font:16px/1.4 "Liberation Sans",Arial,sans-serif}
main{max-width:46rem;margin:1rem auto;padding:0 .5rem}
.panel{background:linear-gradient(#111823,#0b1018);border:2px solid #2c3644;
border-top-color:#6b7888;border-radius:10px;box-shadow:0 0 0 2px #06080c,0 0 14px #b23a0066;
padding:.75rem}
h1{margin:.25rem 0 .75rem;text-align:center;color:#ff8a00;font-size:1.6rem;letter-spacing:.08em;
text-transform:uppercase;text-shadow:0 2px 0 #b23a00}
nav{display:flex;flex-wrap:wrap;gap:.4rem;justify-content:center;margin-bottom:.75rem}
nav a,nav strong{padding:.3rem .8rem;border-radius:6px;border:1px solid #2c3644;
background:linear-gradient(#4a5666,#1e252f);color:#a9b4c2;text-decoration:none}
nav strong{background:linear-gradient(#fffff0,#ffd24a 50%,#c05a00);color:#06080c}
table{width:100%;border-collapse:collapse}
th{color:#ff8a00;text-align:left;border-bottom:2px solid #2c3644;padding:.3rem}
td{padding:.3rem;border-bottom:1px solid #18222f;overflow-wrap:anywhere}
tr:nth-child(even) td{background:#18222f55}
td.n,th.n{text-align:right;font-variant-numeric:tabular-nums}
.empty{text-align:center;color:#6b7888}
.pages{display:flex;justify-content:space-between;margin-top:.75rem}
.pages a{color:#ffd24a}
@media (max-width:30rem){body{font-size:14px}td.d,th.d{display:none}}
)";

}  // namespace

// Clears the time of day, and for ThisMonth also moves to day 1. timegm then reads the fields back
// as UTC, so 15:42 on the 20th gives 00:00 of the 20th for Today and 00:00 of the 1st for
// ThisMonth.
int64_t PeriodStart(Period period, int64_t now) {
  if (period == Period::AllTime) return 0;
  const std::time_t t = static_cast<std::time_t>(now);
  std::tm tm{};
  gmtime_r(&t, &tm);
  tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
  if (period == Period::ThisMonth) tm.tm_mday = 1;
  return static_cast<int64_t>(timegm(&tm));
}

// Bytes below 0x80 and from 0xA0 up keep their own value as the code point. Only 0x80..0x9F are
// looked up in the table. The reserve of twice the input size is only a hint: a table character
// takes three bytes.
std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char ch : text) {
    const auto b = static_cast<unsigned char>(ch);
    char32_t c = b;
    // The table is indexed from 0, so byte 0x80 reads entry 0. An entry of 0 marks a byte the code
    // page leaves unassigned.
    if (b >= 0x80 && b < 0xA0) c = kCp1252High[b - 0x80] != 0 ? kCp1252High[b - 0x80] : 0xFFFD;
    AppendUtf8(out, c);
  }
  return out;
}

// Works byte by byte. This is sound for UTF-8 because every byte of a multi-byte sequence is 0x80
// or above and so never matches the five ASCII characters replaced here.
std::string HtmlEscape(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string JsonEscape(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (b < 0x20) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[b >> 4];
      out += kHex[b & 15];
    } else if (c == '<') {
      out += "\\u003c";  // harmless inside a page too
    } else {
      out += c;
    }
  }
  return out;
}

// The reserve of about 160 bytes per row is a sizing guess and does not limit the output.
std::string RenderHtml(const TableView& view) {
  std::string html;
  html.reserve(4096 + view.Rows.size() * 160);
  html +=
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
      "<title>Velbrix world high scores</title><style>";
  html += kStyle;
  html += "</style></head><body><main><div class=\"panel\"><h1>World high scores</h1><nav>";
  // The period being shown is printed as a plain highlighted label. The other two link to their
  // own first page.
  for (Period p : {Period::AllTime, Period::ThisMonth, Period::Today}) {
    if (p == view.Shown) {
      html += std::string("<strong>") + PeriodTitle(p) + "</strong>";
    } else {
      html += "<a href=\"" + PageLink(p, 1) + "\">" + PeriodTitle(p) + "</a>";
    }
  }
  html +=
      "</nav><table><thead><tr><th class=\"n\">#</th><th>Name</th><th class=\"n\">Score</th>"
      "<th>Country</th><th class=\"d\">Date</th></tr></thead><tbody>\n";
  // Places continue across pages: on page 3 the first row is numbered 201.
  int64_t place = (view.Page - 1) * kPageSize;
  for (const StoredResult& r : view.Rows) {
    html += "<tr><td class=\"n\">" + std::to_string(++place) + "</td><td>" +
            HtmlEscape(Cp1252ToUtf8(r.Name)) + "</td><td class=\"n\">" + std::to_string(r.Score) +
            "</td><td>" + HtmlEscape(Cp1252ToUtf8(r.AddText)) + "</td><td class=\"d\">" +
            Date(r.Time) + "</td></tr>\n";
  }
  if (view.Rows.empty()) html += "<tr><td colspan=\"5\" class=\"empty\">No results yet</td></tr>\n";
  html += "</tbody></table><div class=\"pages\"><span>";
  if (view.Page > 1)
    html += "<a href=\"" + PageLink(view.Shown, view.Page - 1) + "\">&larr; Better</a>";
  html += "</span><span>";
  // The next-page link appears only while rows remain past this page. With 200 results, page 2
  // shows none because 200 < 200 is false; with 201 results it does.
  if (view.Page * kPageSize < view.Total)
    html += "<a href=\"" + PageLink(view.Shown, view.Page + 1) + "\">More &rarr;</a>";
  html += "</span></div></div></main></body></html>\n";
  return html;
}

// Uses the same place numbering as RenderHtml and also includes each row's id. The first flag puts
// a comma before every object except the first.
std::string RenderJson(const TableView& view) {
  std::string json = std::string("{\"period\":\"") + PeriodKey(view.Shown) +
                     "\",\"page\":" + std::to_string(view.Page) +
                     ",\"page_size\":" + std::to_string(kPageSize) +
                     ",\"total\":" + std::to_string(view.Total) + ",\"results\":[";
  int64_t place = (view.Page - 1) * kPageSize;
  bool first = true;
  for (const StoredResult& r : view.Rows) {
    if (!first) json += ',';
    first = false;
    json += "{\"place\":" + std::to_string(++place) + ",\"id\":" + std::to_string(r.Id) +
            ",\"name\":\"" + JsonEscape(Cp1252ToUtf8(r.Name)) +
            "\",\"score\":" + std::to_string(r.Score) + ",\"country\":\"" +
            JsonEscape(Cp1252ToUtf8(r.AddText)) + "\",\"date\":\"" + Date(r.Time) + "\"}";
  }
  json += "]}\n";
  return json;
}

}  // namespace velbrix::scores
