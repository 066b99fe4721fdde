/*
 * Checks how text scripts of timed key and mouse actions become input events, and how those events
 * reach the game's input. Most tests parse a string or a file and compare both halves of the
 * result, the error text and the event list. An empty error is what marks success, since an event
 * list can be empty either way. The last test passes parsed events on to an InputCollector and
 * looks at the frame it yields.
 */
#include "sim/input_script.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ritmo {
namespace {

// The message is the whole error, compared exactly: the name given to the parser, the line counted
// from 1, then the fault.
struct BadScript {
  const char* text;
  const char* message;
};

// The number of arguments is checked before their values: "3 mouse_down Up" is faulted for its
// count, not for the word. A '#' opens a comment only at the start of a line, after optional
// blanks, so "3 mouse_up # late comment" has three arguments. Frames may not go backwards, though
// several events may share one.
TEST(InputScript, RejectsEachFaultWithFileLineAndFault) {
  const BadScript cases[] = {
      {"0 key_down Up", "t.txt:1: frame must be a positive integer, not '0'"},
      {"-1 key_down Up", "t.txt:1: frame must be a positive integer, not '-1'"},
      {"+2 key_down Up", "t.txt:1: frame must be a positive integer, not '+2'"},
      {"1.5 mouse_down", "t.txt:1: frame must be a positive integer, not '1.5'"},
      {"once mouse_down", "t.txt:1: frame must be a positive integer, not 'once'"},
      {"99999999999999999999 mouse_down",
       "t.txt:1: frame must be a positive integer, not '99999999999999999999'"},
      {"3", "t.txt:1: missing action after the frame"},
      {"3 jump",
       "t.txt:1: unknown action 'jump' (expected key_down, key_up, mouse_move, mouse_down or "
       "mouse_up)"},
      {"3 key_down", "t.txt:1: key_down takes 1 argument, got 0"},
      {"3 key_up Up Down", "t.txt:1: key_up takes 1 argument, got 2"},
      {"3 mouse_move 1", "t.txt:1: mouse_move takes 2 arguments, got 1"},
      {"3 mouse_move 1 2 3", "t.txt:1: mouse_move takes 2 arguments, got 3"},
      {"3 mouse_down Up", "t.txt:1: mouse_down takes 0 arguments, got 1"},
      {"3 mouse_up # late comment", "t.txt:1: mouse_up takes 0 arguments, got 3"},
      {"3 mouse_move 1 abc", "t.txt:1: bad number 'abc'"},
      {"3 mouse_move 1,5 2", "t.txt:1: bad number '1,5'"},
      {"3 mouse_move nan 2", "t.txt:1: bad number 'nan'"},
      {"3 mouse_move 1 -inf", "t.txt:1: bad number '-inf'"},
      {"3 mouse_move 1e999 2", "t.txt:1: bad number '1e999'"},
      {"3 key_up Space",
       "t.txt:1: unknown key 'Space' (expected Up, Down, Left, Right, Backspace, Ctrl or Delete)"},
      {"3 key_up up",
       "t.txt:1: unknown key 'up' (expected Up, Down, Left, Right, Backspace, Ctrl or Delete)"},
      {"3 key_down Mouse",
       "t.txt:1: unknown key 'Mouse' (expected Up, Down, Left, Right, Backspace, Ctrl or "
       "Delete)"},
      {"5 mouse_down\n4 mouse_up", "t.txt:2: frame 4 comes after frame 5"},
      // Skipped lines still count, and Windows line ends do not leak into messages.
      {"# header\n\n   \n  # indented\n1 key_up Up\n2 hop",
       "t.txt:6: unknown action 'hop' (expected key_down, key_up, mouse_move, mouse_down or "
       "mouse_up)"},
      {"1 mouse_down\r\n2 hop\r\n",
       "t.txt:2: unknown action 'hop' (expected key_down, key_up, mouse_move, mouse_down or "
       "mouse_up)"},
      // Words of the script are echoed by the one quoting rule.
      {"3 key_up U\xffp",
       "t.txt:1: unknown key 'U\\xffp' (expected Up, Down, Left, Right, Backspace, Ctrl or "
       "Delete)"},
      {"3 \u202ekey_up Up",
       "t.txt:1: unknown action '\\u{202e}key_up' (expected key_down, key_up, mouse_move, "
       "mouse_down or mouse_up)"},
      {"3 mouse_move 1 2\xc2\x9b"
       "2J",
       "t.txt:1: bad number '2\\u{9b}2J'"},
  };
  for (const BadScript& c : cases) {
    SCOPED_TRACE(c.text);
    const InputScript script = parse_input_script(c.text, "t.txt");
    EXPECT_EQ(script.error, c.message);
    // Some cases fail only after a good line, as "5 mouse_down" before "4 mouse_up", so this also
    // shows that events already read are dropped.
    EXPECT_TRUE(script.events.empty());  // a bad script gives no events at all
  }
}

// Events sharing a frame keep the order of the file. Fields an action does not use hold Button::Up
// and 0, so a mouse event also carries Button::Up.
TEST(InputScript, ReadsEveryActionOfAGoodFile) {
  const InputScript script = read_input_script(RITMO_TEST_DATA_DIR "/sim/taps.txt");
  ASSERT_EQ(script.error, "");
  const std::vector<InputEvent> expected = {
      {1, InputAction::KeyDown, Button::Up, 0, 0},
      {3, InputAction::KeyUp, Button::Up, 0, 0},
      {3, InputAction::MouseMove, Button::Up, 320.5, -12},
      {10, InputAction::MouseDown, Button::Up, 0, 0},
      {10, InputAction::MouseUp, Button::Up, 0, 0},
      {12, InputAction::KeyDown, Button::Left, 0, 0},
  };
  EXPECT_EQ(script.events, expected);
}

// What a room file reads, a script reads too: a byte-order mark before the first line, and a
// number too small for a double as a zero of its sign.
TEST(InputScript, ReadsWhatRoomFilesRead) {
  const struct {
    const char* what;
    const char* text;
    InputEvent event;
  } cases[] = {
      {"a byte-order mark",
       "\xEF\xBB\xBF"
       "5 key_down Up",
       {5, InputAction::KeyDown, Button::Up}},
      {"a byte-order mark before a comment",
       "\xEF\xBB\xBF# taps\n2 mouse_down",
       {2, InputAction::MouseDown}},
      {"numbers below a double's range",
       "1 mouse_move 1e-400 -2E-999",
       {1, InputAction::MouseMove, Button::Up, 0, -0.0}},
      {"the smallest double",
       "1 mouse_move 4.9e-324 0",
       {1, InputAction::MouseMove, Button::Up, 4.9e-324, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const InputScript script = parse_input_script(c.text, "t.txt");
    ASSERT_EQ(script.error, "");
    // Stops the test here if the list is empty, because the next line reads its first element.
    ASSERT_EQ(script.events, std::vector<InputEvent>{c.event});
    // Zeros of either sign compare equal, so the comparison above would accept 0 where "-2E-999"
    // must give -0.0; only the sign bit tells them apart.
    EXPECT_EQ(std::signbit(script.events[0].y), std::signbit(c.event.y));
  }
}

TEST(InputScript, EmptyAndCommentOnlyScriptsHaveNoEvents) {
  for (const char* text : {"", "\n\n", "# nothing\n  # still nothing"}) {
    const InputScript script = parse_input_script(text, "t.txt");
    EXPECT_EQ(script.error, "");
    EXPECT_TRUE(script.events.empty());
  }
}

// No line was parsed, so the message has the path but no line number. /dev/zero never ends: an
// answer at all shows that reading stops at the size limit.
TEST(InputScript, UnreadableFileIsNamedWithTheReason) {
  EXPECT_EQ(read_input_script("/nonexistent/taps.txt").error,
            "/nonexistent/taps.txt: cannot read: No such file or directory");
  EXPECT_EQ(read_input_script(RITMO_TEST_DATA_DIR).error,
            RITMO_TEST_DATA_DIR ": cannot read: Is a directory");
  EXPECT_EQ(read_input_script("/dev/zero").error,
            "/dev/zero: cannot read: larger than 64 MiB, the most a file of the game may hold");
}

TEST(InputScript, EventsDriveTheCollector) {
  const InputScript script =
      parse_input_script("1 key_down Delete\n1 mouse_move 5 6\n1 mouse_down\n1 mouse_up\n", "t");
  ASSERT_EQ(script.error, "");
  InputCollector input;
  // The frame numbers play no part here: every event goes into the collector before the single
  // take_frame.
  for (const InputEvent& e : script.events) apply_input_event(e, input);
  const FrameInput frame = input.take_frame();
  EXPECT_TRUE(frame[Button::Delete].pressed);
  EXPECT_TRUE(frame[Button::Delete].held);
  // The mouse events carry Button::Up as a filler, which must not count as a press of Up.
  EXPECT_FALSE(frame[Button::Up].held);
  // The click came and went before the frame: it still counts, as a tap.
  EXPECT_TRUE(frame[Button::Mouse].pressed);
  EXPECT_TRUE(frame[Button::Mouse].released);
  EXPECT_EQ(frame.mouse_x, 5);
  EXPECT_EQ(frame.mouse_y, 6);
}

}  // namespace
}  // namespace ritmo
