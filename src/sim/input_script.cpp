/*
 * Reads input scripts from text and feeds their events to an input collector frame by frame. Each
 * line is split into words and parsed into one event, and the first fault ends the parse with an
 * error and no events. Playing relies on what parsing ensures, that frames never decrease:
 * apply_frame_events walks the list once, with the caller keeping the position between calls.
 */
#include "sim/input_script.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "text/file_text.h"
#include "text/quoted_text.h"

namespace ritmo {
namespace {

// One action a script can name. `arguments` counts the words after the action, and parse_line
// checks it before it reads any of them.
struct ActionDef {
  std::string_view name;
  InputAction action;
  std::size_t arguments;
};

// A new action needs a row here, a case in apply_input_event and its name in the "unknown action"
// message, which is written out by hand.
constexpr ActionDef kActions[] = {
    {"key_down", InputAction::KeyDown, 1},     {"key_up", InputAction::KeyUp, 1},
    {"mouse_move", InputAction::MouseMove, 2}, {"mouse_down", InputAction::MouseDown, 0},
    {"mouse_up", InputAction::MouseUp, 0},
};

// The carriage return counts as space so that lines ending in "\r\n" read the same as those ending
// in "\n".
bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

// The words are views into `line`, so they are valid only as long as the text behind it.
std::vector<std::string_view> split_words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && is_space(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !is_space(line[i])) ++i;
    // Spaces at the end of a line leave an empty word here, which is not kept; parse_input_script
    // relies on that when it calls front().
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

std::optional<std::uint64_t> parse_frame(std::string_view word) {
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The whole word must be digits: "5x", "-1" and "+5" are refused, as are 0 and a number too
  // large for 64 bits.
  if (ec != std::errc{} || end != word.data() + word.size() || value == 0) return std::nullopt;
  return value;
}

std::optional<double> parse_coordinate(std::string_view word) {
  double value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  // Tested before `ec`, because an out-of-range number still has its end set: "1e-999" goes on to
  // strtod and becomes 0, while "1e-999x" is refused here.
  if (end != word.data() + word.size()) return std::nullopt;
  // A number too small for a double is out of range to from_chars; it is a zero (of its sign),
  // as a room file reads it. strtod reads it as the JSON parser does (the game sets no locale,
  // so its decimal point is '.'); one too large is an infinity, and stays refused.
  if (ec == std::errc::result_out_of_range)
    value = std::strtod(std::string(word).c_str(), nullptr);
  else if (ec != std::errc{})
    return std::nullopt;
  // Catches "1e999", which strtod makes infinite, and also "inf" and "nan", which from_chars
  // accepts.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

const char* plural(std::size_t n) {
  return n == 1 ? "" : "s";
}

// One line's event, or the fault without the place.
std::optional<InputEvent> parse_line(const std::vector<std::string_view>& words,
                                     std::uint64_t last_frame, std::string* fault) {
  // Needs at least one word; the caller skips blank lines before it calls.
  const std::optional<std::uint64_t> frame = parse_frame(words[0]);
  if (!frame) {
    *fault = "frame must be a positive integer, not " + quoted_text(words[0]);
    return std::nullopt;
  }
  // An equal frame is allowed, so several events can share one and keep their order in the file.
  if (*frame < last_frame) {
    *fault = "frame " + std::to_string(*frame) + " comes after frame " + std::to_string(last_frame);
    return std::nullopt;
  }
  if (words.size() < 2) {
    *fault = "missing action after the frame";
    return std::nullopt;
  }
  const ActionDef* def = nullptr;
  for (const ActionDef& d : kActions)
    if (d.name == words[1]) def = &d;
  if (!def) {
    *fault = "unknown action " + quoted_text(words[1]) +
             " (expected key_down, key_up, mouse_move, mouse_down or mouse_up)";
    return std::nullopt;
  }
  // The frame and the action are not arguments: "5 mouse_move 10 20" has four words and gives 2.
  // Past this check words[2] and words[3] exist for the actions that read them.
  const std::size_t given = words.size() - 2;
  if (given != def->arguments) {
    *fault = std::string(def->name) + " takes " + std::to_string(def->arguments) + " argument" +
             plural(def->arguments) + ", got " + std::to_string(given);
    return std::nullopt;
  }

  InputEvent event;
  event.frame = *frame;
  event.action = def->action;
  if (def->action == InputAction::KeyDown || def->action == InputAction::KeyUp) {
    const std::optional<Button> key = key_from_name(words[2]);
    if (!key) {
      *fault = "unknown key " + quoted_text(words[2]) +
               " (expected Up, Down, Left, Right, Backspace, Ctrl or Delete)";
      return std::nullopt;
    }
    event.key = *key;
  } else if (def->action == InputAction::MouseMove) {
    // Both are parsed before either is tested, so the message can quote the word at fault, the
    // first if both are bad.
    const std::optional<double> x = parse_coordinate(words[2]);
    const std::optional<double> y = parse_coordinate(words[3]);
    if (!x || !y) {
      *fault = "bad number " + quoted_text(x ? words[3] : words[2]);
      return std::nullopt;
    }
    event.x = *x;
    event.y = *y;
  }
  return event;
}

// Some editors start a UTF-8 file with one; room files may have it too.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

InputScript parse_input_script(std::string_view text, const std::string& file) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  InputScript script;
  std::uint64_t last_frame = 1;
  std::size_t line_number = 0;
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    const std::string_view line = text.substr(0, newline);
    // A last line without a newline is taken whole and ends the loop; a newline at the very end
    // adds no extra line.
    text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
    // Counted before blank and comment lines are skipped, so the number in a message matches the
    // line in the file.
    ++line_number;

    const std::vector<std::string_view> words = split_words(line);
    // A '#' starts a comment only at the front of the first word, though spaces may come before
    // it. After an event it would count as an argument.
    if (words.empty() || words[0].front() == '#') continue;
    std::string fault;
    const std::optional<InputEvent> event = parse_line(words, last_frame, &fault);
    if (!event) {
      // A bad script is rejected whole: a run must never start on half of one.
      return {{},
              shown_path(file)
                  .append(":")
                  .append(std::to_string(line_number))
                  .append(": ")
                  .append(fault)};
    }
    last_frame = event->frame;
    script.events.push_back(*event);
  }
  return script;
}

InputScript read_input_script(const std::string& path) {
  std::string text;
  int error_number = 0;
  if (!read_file_text(path, &text, &error_number))
    return {{}, shown_path(path) + ": cannot read: " + read_fault(error_number)};
  return parse_input_script(text, path);
}

void apply_input_event(const InputEvent& event, InputCollector& input) {
  switch (event.action) {
    case InputAction::KeyDown:
      input.press(event.key);
      break;
    case InputAction::KeyUp:
      input.release(event.key);
      break;
    case InputAction::MouseMove:
      input.move_mouse(event.x, event.y);
      break;
    case InputAction::MouseDown:
      input.press(Button::Mouse);
      break;
    case InputAction::MouseUp:
      input.release(Button::Mouse);
      break;
  }
}

void apply_frame_events(const InputScript& script, std::uint64_t frame, std::size_t& next,
                        InputCollector& input) {
  // Compares for equality, so no frame that has events may be skipped: if frame 5 is never asked
  // for, its event stays at `next` and holds back all later ones.
  for (; next < script.events.size() && script.events[next].frame == frame; ++next)
    apply_input_event(script.events[next], input);
}

}  // namespace ritmo
