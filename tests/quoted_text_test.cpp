// What a message makes of outside text: bytes in, the text shown out.
#include "text/quoted_text.h"

#include <gtest/gtest.h>

#include <string>

#include "text/utf8.h"

namespace ritmo {
namespace {

// "…", where a cut name ends.
const std::string kEllipsis = "\xe2\x80\xa6";

TEST(QuotedText, EscapesWhatATerminalWouldActOnAndCutsLongNames) {
  // Exactly at the limit, which counts what is shown rather than bytes: 99 letters and a two-byte
  // é still fit, but 98 letters and the four characters of \x1b make 102, so the escape is dropped
  // whole.
  const std::string a100(100, 'a');
  // Some literals are split because a hex escape swallows every hex digit after it: \x85 followed
  // directly by B would be read as one number.
  const struct {
    const char* what;
    std::string in, out;
  } cases[] = {
      {"plain ASCII", "NORMAL_01 x-y.tmj", "'NORMAL_01 x-y.tmj'"},
      {"nothing", "", "''"},
      {"quotes and backslashes stay", R"(it's C:\rooms)", R"('it's C:\rooms')"},
      {"UTF-8 letters stay", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5",
       "'caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5'"},
      {"a newline", "A\nB", R"('A\x0aB')"},
      {"a carriage return and a tab", "A\r\tB", R"('A\x0d\x09B')"},
      {"NUL", std::string("A\0B", 3), R"('A\x00B')"},
      {"ESC starting a terminal sequence", "\x1b[2J", R"('\x1b[2J')"},
      {"DEL", "A\x7f", R"('A\x7f')"},
      {"C1 controls: NEL and CSI",
       "A\xc2\x85"
       "B\xc2\x9b"
       "2J",
       R"('A\u{85}B\u{9b}2J')"},
      {"the first and last C1 control", "\xc2\x80\xc2\x9f", R"('\u{80}\u{9f}')"},
      {"the first character past C1 stays", "\xc2\xa0", "'\xc2\xa0'"},
      {"a right-to-left override",
       "abc\xe2\x80\xae"
       "def",
       R"('abc\u{202e}def')"},
      {"bidi embeddings and isolates", "\xe2\x80\xaa\xe2\x81\xa6\xe2\x81\xa9",
       R"('\u{202a}\u{2066}\u{2069}')"},
      {"bidi marks", "\xe2\x80\x8e\xe2\x80\x8f\xd8\x9c", R"('\u{200e}\u{200f}\u{61c}')"},
      {"line and paragraph separators",
       "A\xe2\x80\xa8"
       "B\xe2\x80\xa9",
       R"('A\u{2028}B\u{2029}')"},
      {"bytes that are not UTF-8", "\xff\xfe", R"('\xff\xfe')"},
      {"a lone continuation byte",
       "A\x80"
       "B",
       R"('A\x80B')"},
      {"an overlong slash", "\xc0\xaf", R"('\xc0\xaf')"},
      {"an overlong three-byte form", "\xe0\x80\xaf", R"('\xe0\x80\xaf')"},
      {"a surrogate", "\xed\xa0\x80", R"('\xed\xa0\x80')"},
      {"past U+10FFFF", "\xf4\x90\x80\x80", R"('\xf4\x90\x80\x80')"},
      {"a sequence cut short at the end", "A\xe2\x82", R"('A\xe2\x82')"},
      {"a sequence cut short by a letter",
       "\xe2\x82"
       "A",
       R"('\xe2\x82A')"},
      {"100 characters are shown whole", a100, "'" + a100 + "'"},
      {"a 400,000-character name is cut", std::string(400'000, 'K'),
       "'" + std::string(100, 'K') + kEllipsis + "'"},
      {"a cut never splits a character", std::string(99, 'a') + "\xc3\xa9\xc3\xa9",
       "'" + std::string(99, 'a') + "\xc3\xa9" + kEllipsis + "'"},
      {"a cut never splits an escape", std::string(98, 'a') + "\x1b",
       "'" + std::string(98, 'a') + kEllipsis + "'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(quoted_text(c.in), c.out);
  }
}

TEST(QuotedText, APathIsShownWholeUpToTheLongestTheSystemOpens) {
  // 310 characters, well past the 100 at which quoted_text cuts.
  const std::string deep = "/" + std::string(300, 'd') + "/LIFE.tmj";
  EXPECT_EQ(shown_path(deep), deep);
  EXPECT_EQ(shown_path("/rooms/\xff.tmj\n"), R"(/rooms/\xff.tmj\x0a)");
  // The ellipsis comes on top of kShownPathLength, so 5000 has to stay above that constant for a
  // cut to happen.
  EXPECT_EQ(shown_path(std::string(5000, 'p')), std::string(kShownPathLength, 'p') + kEllipsis);
}

// Accepted edges face rejected neighbours: c2 80 is the first two-byte form, while c1 bf would
// spell 0x7F in two bytes, and f4 90 80 80 would be 0x110000, one past the last code point.
TEST(Utf8, FirstCodePointIsStrict) {
  const struct {
    std::string text;
    char32_t code;
    std::size_t size;  // 0: not well-formed
  } cases[] = {
      {"A", U'A', 1},
      {"\x7f", 0x7F, 1},
      {"\xc2\x80", 0x80, 2},
      {"\xdf\xbf", 0x7FF, 2},
      {"\xe0\xa0\x80", 0x800, 3},
      {"\xed\x9f\xbf", 0xD7FF, 3},
      {"\xee\x80\x80", 0xE000, 3},
      {"\xef\xbf\xbf", 0xFFFF, 3},
      {"\xf0\x90\x80\x80", 0x10000, 4},
      {"\xf4\x8f\xbf\xbf", 0x10FFFF, 4},
      {"\xe2\x80\xae"
       "rest",
       0x202E, 3},
      {"\x80", 0, 0},
      {"\xbf", 0, 0},
      {"\xc1\xbf", 0, 0},
      {"\xe0\x9f\xbf", 0, 0},
      {"\xf0\x8f\xbf\xbf", 0, 0},
      {"\xed\xa0\x80", 0, 0},
      {"\xed\xbf\xbf", 0, 0},
      {"\xf4\x90\x80\x80", 0, 0},
      {"\xf8\x88\x80\x80\x80", 0, 0},
      {"\xff", 0, 0},
      {"\xc3", 0, 0},
      {"\xf0\x9f\x8e", 0, 0},
      {"\xc3"
       "A",
       0, 0},
  };
  for (const auto& c : cases) {
    // PrintToString escapes the bytes, so malformed text stays readable in the log.
    SCOPED_TRACE(::testing::PrintToString(c.text));
    const std::optional<CodePoint> point = first_code_point(c.text);
    // The code in such a row is only a filler and is not compared.
    if (c.size == 0) {
      EXPECT_FALSE(point.has_value());
      continue;
    }
    // Must stop the test on failure, since the next lines dereference the optional.
    ASSERT_TRUE(point.has_value());
    EXPECT_EQ(point->code, c.code);
    EXPECT_EQ(point->size, c.size);
  }
}

}  // namespace
}  // namespace ritmo
