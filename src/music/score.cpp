/*
 * Reads score text line by line into voices, patterns and an arrangement, then flattens these into
 * one list of notes ordered by start. A pattern is turned into notes when its `end` is read, and a
 * play line merely records which pattern to play and how far to shift it; the copying waits until
 * the whole text is read. Names are resolved as they are met, so a voice must precede the patterns
 * that use it and a pattern the play lines that name it. The first fault stops the reading and no
 * score is returned.
 */
#include "music/score.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>

#include "text/file_text.h"
#include "text/quoted_text.h"

namespace ritmo {
namespace {

// Scores are assets of a few minutes at most; anything longer is a mistake in the file.
constexpr double kMaxSeconds = 600;
// Bounds a single play word; the length of the whole score is limited separately by kMaxSeconds.
constexpr int kMaxRepeat = 256;
constexpr int kMaxTranspose = 36;

// Holds notes with the voice's octave applied and short lines already repeated to fill `length`.
// They are grouped by voice line, not sorted by start.
struct Pattern {
  int length = 0;
  std::vector<ScoreNote> notes;  // start within the pattern; `voice` set
};

struct WaveName {
  const char* name;
  Wave wave;
};
constexpr WaveName kWaves[] = {
    {"square", Wave::Square},     {"pulse", Wave::Pulse}, {"saw", Wave::Saw},
    {"triangle", Wave::Triangle}, {"sine", Wave::Sine},   {"noise", Wave::Noise},
    {"kick", Wave::Kick},         {"snare", Wave::Snare}, {"hat", Wave::Hat}};

// The words are views into `line`, so the text behind it must outlive them.
std::vector<std::string_view> words_of(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
    // Trailing blanks leave `j` equal to `i`, and no empty word is added.
    if (j > i) words.push_back(line.substr(i, j - i));
    i = j;
  }
  return words;
}

std::optional<double> number_of(std::string_view text) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole word must be consumed, so 5ms is refused. from_chars also accepts inf and nan, which
  // would slip past or upset the range checks, hence isfinite.
  if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

// A value too large for int is refused, as is a leading '+', which from_chars does not take.
std::optional<int> whole_number_of(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// MIDI number of a note name such as c4, f#3 or bb2 (a4 = 69).
std::optional<int> midi_of(std::string_view name) {
  static constexpr int kOffsets[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
  if (name.size() < 2 || name[0] < 'a' || name[0] > 'g') return std::nullopt;
  // For f#3 this gives 5, the sharp makes it 6, and the octave adds (3 + 1) * 12, so 54. A flat
  // may go below 0: cb4 is -1 + 60 = 59, the same as b3.
  int semitone = kOffsets[name[0] - 'a'];
  std::size_t i = 1;
  if (name[i] == '#')
    ++semitone, ++i;
  else if (name[i] == 'b' && name.size() == 3)
    --semitone, ++i;
  // The length is tested first: for a bare c#, `i` is already at the end and name[i] must not be
  // read.
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return std::nullopt;
  return (name[i] - '0' + 1) * 12 + semitone;
}

// A '#' that begins a word starts a comment; inside a word it is a sharp (c#4).
std::size_t comment_start(std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i)
    if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return i;
  // Returning the full length lets the caller cut the line without a special case.
  return line.size();
}

// Good for one text: nothing resets the state, and run() moves the score out. An empty `error_`
// means that no fault has been found.
class Parser {
 public:
  explicit Parser(const std::string& file) : file_(shown_path(file)) {}

  ScoreRead run(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size() && error_.empty()) {
      std::size_t end = text.find('\n', begin);
      if (end == std::string_view::npos) end = text.size();
      // Blank and comment lines count too, so numbers match the file. `at_` is set afresh here
      // because closing a pattern may have pointed it at an earlier line.
      at_ = ++line_;
      std::string_view line = text.substr(begin, end - begin);
      line = line.substr(0, comment_start(line));
      // Windows line ends leave a '\r', which would otherwise stick to the last word.
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      const std::vector<std::string_view> words = words_of(line);
      if (!words.empty()) take(words);
      begin = end + 1;
    }
    // finish() can raise faults of its own, so the error is tested again after it.
    if (error_.empty()) finish();
    if (!error_.empty()) return {std::nullopt, error_};
    return {std::move(score_), ""};
  }

 private:
  void fault(const std::string& message) {
    // The first message wins; later ones are dropped.
    if (error_.empty()) error_ = file_ + ":" + std::to_string(at_) + ": " + message;
  }
  // A fault of the score as a whole, at no one line.
  void score_fault(const std::string& message) {
    if (error_.empty()) error_ = file_ + ": " + message;
  }

  void take(const std::vector<std::string_view>& w) {
    const std::string_view head = w[0];
    // An open pattern claims every line until `end`, so a line starting with tempo there is read
    // as steps, not as a setting.
    if (open_pattern_) {
      if (head == "end" && w.size() == 1) return close_pattern();
      if (head.back() == ':') return pattern_line(head.substr(0, head.size() - 1), w);
      // Steps are gathered unchecked here; a bad one is reported when the pattern closes, under
      // the line it was written on.
      if (!lines_.empty()) return continue_line(w);
      return fault("expected 'VOICE: steps' or 'end' inside pattern " + quoted_text(pattern_name_));
    }
    if (head == "tempo") return tempo(w);
    if (head == "steps") return steps(w);
    if (head == "voice") return voice(w);
    if (head == "pattern") return pattern(w);
    if (head == "play") return play(w);
    fault("unknown line " + quoted_text(head) + " (expected tempo, steps, voice, pattern or play)");
  }

  void tempo(const std::vector<std::string_view>& w) {
    const std::optional<double> bpm = w.size() == 2 ? number_of(w[1]) : std::nullopt;
    if (!bpm || *bpm < 30 || *bpm > 300)
      return fault("tempo must be one number of beats per minute from 30 to 300");
    // play() measures the running time with the tempo and steps known at that point, so neither
    // may change afterwards. Before that, a second tempo line replaces the first.
    if (!arrangement_.empty()) return fault("tempo must come before the first play line");
    score_.tempo = *bpm;
    has_tempo_ = true;
  }

  void steps(const std::vector<std::string_view>& w) {
    const std::optional<int> n = w.size() == 2 ? whole_number_of(w[1]) : std::nullopt;
    if (!n || *n < 1 || *n > 8) return fault("steps must be a whole number from 1 to 8");
    if (!arrangement_.empty()) return fault("steps must come before the first play line");
    score_.steps_per_beat = *n;
  }

  void voice(const std::vector<std::string_view>& w) {
    if (w.size() < 3) return fault("expected 'voice NAME WAVE [KEY=VALUE ...]'");
    VoiceDef v;
    v.name = std::string(w[1]);
    if (voice_index(v.name)) return fault("voice " + quoted_text(v.name) + " is defined twice");
    const WaveName* wave = std::find_if(std::begin(kWaves), std::end(kWaves),
                                        [&](const WaveName& n) { return w[2] == n.name; });
    if (wave == std::end(kWaves))
      return fault("unknown wave " + quoted_text(w[2]) +
                   " (expected square, pulse, saw, triangle, sine, noise, kick, snare or hat)");
    v.wave = wave->wave;
    // setting() has already reported the fault, and the voice is not added.
    for (std::size_t i = 3; i < w.size(); ++i)
      if (!setting(w[i], v)) return;
    // Voices are appended and never removed or reordered, so an index into this list stays valid
    // as a voice's identity.
    score_.voices.push_back(std::move(v));
  }

  bool setting(std::string_view word, VoiceDef& v) {
    const std::size_t eq = word.find('=');
    // Without an '=' the key is the whole word and `value` is empty, which the check below
    // refuses.
    const std::string key(word.substr(0, eq));
    const std::optional<double> value =
        eq == std::string_view::npos ? std::nullopt : number_of(word.substr(eq + 1));
    struct Range {
      const char* key;
      double VoiceDef::*field;
      double low, high;
    };
    static constexpr Range kRanges[] = {
        {"volume", &VoiceDef::volume, 0, 1},         {"attack", &VoiceDef::attack_ms, 0, 4000},
        {"decay", &VoiceDef::decay_ms, 0, 4000},     {"sustain", &VoiceDef::sustain, 0, 1},
        {"release", &VoiceDef::release_ms, 0, 4000}, {"pan", &VoiceDef::pan, -1, 1},
        {"detune", &VoiceDef::detune_cents, 0, 100}, {"vibrato", &VoiceDef::vibrato_cents, 0, 200},
        {"cutoff", &VoiceDef::cutoff_hz, 0, 20000},  {"echo", &VoiceDef::echo_ms, 0, 2000},
        {"feedback", &VoiceDef::feedback, 0, 0.9}};
    if (!value) {
      fault("expected KEY=NUMBER, not " + quoted_text(word));
      return false;
    }
    // Handled apart from the table because the field is an int and takes whole numbers.
    if (key == "octave") {
      if (*value != std::floor(*value) || *value < -3 || *value > 3) {
        fault("octave must be a whole number from -3 to 3");
        return false;
      }
      v.octave = static_cast<int>(*value);
      return true;
    }
    for (const Range& r : kRanges) {
      if (key != r.key) continue;
      if (*value < r.low || *value > r.high) {
        char range[64];
        std::snprintf(range, sizeof range, "%g to %g", r.low, r.high);
        fault(key + " must be from " + range + ", not " + shown_text(word.substr(eq + 1)));
        return false;
      }
      // The table's member pointer selects the field. If a key is given twice, the later value
      // stands.
      v.*r.field = *value;
      return true;
    }
    fault("unknown voice setting " + quoted_text(key));
    return false;
  }

  void pattern(const std::vector<std::string_view>& w) {
    if (w.size() != 2) return fault("expected 'pattern NAME'");
    pattern_name_ = std::string(w[1]);
    if (patterns_.count(pattern_name_))
      return fault("pattern " + quoted_text(pattern_name_) + " is defined twice");
    open_pattern_ = true;
    // Kept so that a missing `end`, found at the end of the text, is reported at the line that
    // opened the pattern.
    pattern_line_ = line_;
    lines_.clear();
  }

  // One voice's steps within the open pattern. `tokens` and `token_lines` grow together and share
  // an index; the tokens are views into the text given to run().
  struct Line {
    int voice;
    std::vector<std::string_view> tokens;
    std::vector<int> token_lines;  // where each step was written, for messages
    int line;
  };

  void pattern_line(std::string_view name, const std::vector<std::string_view>& w) {
    const std::optional<int> voice = voice_index(name);
    if (!voice) return fault("unknown voice " + quoted_text(name));
    if (std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) { return l.voice == *voice; }))
      return fault("voice " + quoted_text(name) + " has two lines in pattern " +
                   quoted_text(pattern_name_));
    lines_.push_back({*voice, {}, {}, line_});
    // The words after VOICE: are handled like a continuation, and there may be none, so the steps
    // can begin on the next line.
    continue_line({w.begin() + 1, w.end()});
  }

  void continue_line(const std::vector<std::string_view>& w) {
    // The caller makes sure that a voice line exists; back() on an empty list would be undefined.
    // Bar lines are dropped here and so take up no step.
    Line& l = lines_.back();
    for (std::string_view t : w)
      if (t != "|") l.tokens.push_back(t), l.token_lines.push_back(line_);
  }

  void close_pattern() {
    open_pattern_ = false;
    if (lines_.empty())
      return fault("pattern " + quoted_text(pattern_name_) + " has no voice lines");
    Pattern p;
    // Empty lines are ruled out before anything else because the step count is a divisor below.
    for (const Line& l : lines_) {
      at_ = l.line;
      if (l.tokens.empty())
        return fault("voice " + quoted_text(score_.voices[l.voice].name) + " has no steps");
    }
    // The longest line must be known before any line can be checked or repeated.
    for (const Line& l : lines_) p.length = std::max(p.length, static_cast<int>(l.tokens.size()));
    for (const Line& l : lines_) {
      at_ = l.line;
      const int n = static_cast<int>(l.tokens.size());
      // In a pattern of 8 steps a line of 4 is played twice, while one of 3 is refused.
      if (p.length % n != 0)
        return fault(std::to_string(n) + " steps do not divide the pattern's " +
                     std::to_string(p.length));
      if (!notes_of(l, p)) return;
    }
    // Stored after its lines have passed, so play() never finds a half-built pattern.
    patterns_[pattern_name_] = std::move(p);
  }

  // A pitched step: one note, or a chord of notes joined by '+'. Appends them to `once` and
  // notes them as sounding.
  bool chord_of(std::string_view t, const Line& l, int step, std::vector<ScoreNote>& once,
                std::vector<std::size_t>& sounding) {
    const int octave = score_.voices[l.voice].octave;
    // Using <= lets a trailing '+' be caught: for c4+ the second pass starts at 3, the length, and
    // takes an empty name, which midi_of refuses. For c4+e4 `from` goes 0, 3, 6 and the loop ends.
    for (std::size_t from = 0; from <= t.size();) {
      std::size_t plus = t.find('+', from);
      if (plus == std::string_view::npos) plus = t.size();
      const std::optional<int> midi = midi_of(t.substr(from, plus - from));
      if (!midi) {
        fault("bad note " + quoted_text(t) + " (expected a note such as c4, f#3 or bb2, a " +
              "chord such as c4+e4+g4, - or .)");
        return false;
      }
      // The size before the push is the new note's index. Indices stay good when `once`
      // reallocates, where pointers would not.
      sounding.push_back(once.size());
      // The octave is added without a range check, since a transposition may still follow;
      // finish() checks the sum.
      once.push_back({l.voice, step, 1, *midi + 12 * octave, false});
      from = plus + 1;
    }
    return true;
  }

  // One step of a voice line: a rest, a hold of what sounds, a drum hit or a chord.
  bool step_of(std::string_view t, const Line& l, int step, std::vector<ScoreNote>& once,
               std::vector<std::size_t>& sounding) {
    const bool drum = is_drum(score_.voices[l.voice].wave);
    if (t == ".") {
      // Forgetting the last notes makes a '-' after a rest a fault, as it is at the start of a
      // line.
      sounding.clear();
      return true;
    }
    if (t == "-") {
      if (drum || sounding.empty()) {
        fault(drum ? "'-' holds notes; drum voices take x, X or ." : "'-' with no note to hold");
        return false;
      }
      // Every note of a chord is lengthened, so c4+e4 - - gives two notes of length 3.
      for (std::size_t i : sounding) ++once[i].length;
      return true;
    }
    sounding.clear();
    if (!drum) return chord_of(t, l, step, once, sounding);
    if (t != "x" && t != "X") {
      fault("drum step " + quoted_text(t) + " (expected x, X or .)");
      return false;
    }
    // A hit is one step long and its midi of 0 is a filler; only X sets the accent.
    once.push_back({l.voice, step, 1, 0, t == "X"});
    return true;
  }

  bool notes_of(const Line& l, Pattern& p) {
    const int n = static_cast<int>(l.tokens.size());
    std::vector<ScoreNote> once;
    std::vector<std::size_t> sounding;  // indices into `once` of the last note or chord
    for (int step = 0; step < n; ++step) {
      // Points faults at the line where this step was written, which may be a continuation line.
      at_ = l.token_lines[step];
      if (!step_of(l.tokens[step], l, step, once, sounding)) return false;
    }
    // A line of 4 steps in a pattern of 8 is copied at offsets 0 and 4. As `n` divides the length,
    // the last copy ends exactly with the pattern.
    for (int offset = 0; offset < p.length; offset += n)
      for (ScoreNote note : once) {
        note.start += offset;
        p.notes.push_back(note);
      }
    return true;
  }

  void play(const std::vector<std::string_view>& w) {
    if (w.size() < 2) return fault("expected 'play PATTERN ...'");
    for (std::size_t i = 1; i < w.size(); ++i) {
      std::string_view word = w[i];
      int repeat = 1, transpose = 0;
      // The repeat is cut off first, so the order must be NAME^S*N: verse^-2*4 gives repeat 4,
      // then shift -2, then verse. In verse*4^-2 the count would read 4^-2 and be refused.
      if (const std::size_t star = word.find('*'); star != std::string_view::npos) {
        const std::optional<int> n = whole_number_of(word.substr(star + 1));
        if (!n || *n < 1 || *n > kMaxRepeat)
          return fault("repeat count in " + quoted_text(w[i]) + " must be from 1 to " +
                       std::to_string(kMaxRepeat));
        repeat = *n;
        word = word.substr(0, star);
      }
      if (const std::size_t caret = word.find('^'); caret != std::string_view::npos) {
        std::string_view shift = word.substr(caret + 1);
        // whole_number_of refuses a leading '+', so it is removed to allow ^+5.
        if (!shift.empty() && shift[0] == '+') shift.remove_prefix(1);
        const std::optional<int> s = whole_number_of(shift);
        if (!s || *s < -kMaxTranspose || *s > kMaxTranspose)
          return fault("transposition in " + quoted_text(w[i]) + " must be from -" +
                       std::to_string(kMaxTranspose) + " to " + std::to_string(kMaxTranspose));
        transpose = *s;
        word = word.substr(0, caret);
      }
      const auto found = patterns_.find(std::string(word));
      if (found == patterns_.end()) return fault("unknown pattern " + quoted_text(word));
      for (int r = 0; r < repeat; ++r) {
        // The pointer stays valid because std::map does not move its elements on insertion and a
        // defined pattern is never replaced.
        arrangement_.push_back({&found->second, transpose});
        steps_ += found->second.length;
        // Checked at each repeat, which stops a long arrangement from growing further. At tempo
        // 120 with 4 steps a beat a step lasts 0.125 s, so 4800 steps just pass.
        if (steps_ * 60.0 / (score_.tempo * score_.steps_per_beat) > kMaxSeconds)
          return fault("the score plays for more than " + std::to_string(int(kMaxSeconds)) +
                       " seconds");
      }
    }
  }

  void finish() {
    if (open_pattern_) {
      at_ = pattern_line_;
      return fault("pattern " + quoted_text(pattern_name_) + " has no 'end'");
    }
    if (!has_tempo_) return score_fault("no tempo line");
    if (arrangement_.empty()) return score_fault("no play line: the score plays nothing");
    // An int is enough: 600 seconds at the fastest setting, 300 beats of 8 steps a minute, is
    // 24000 steps.
    int start = 0;
    for (const auto& [pattern, transpose] : arrangement_) {
      for (ScoreNote note : pattern->notes) {
        note.start += start;
        // Drum hits skip the transposition and the range check, which their midi of 0 would fail.
        if (is_drum(score_.voices[note.voice].wave)) {
          score_.notes.push_back(note);
          continue;
        }
        note.midi += transpose;
        // Octave and transposition are both included by now: c8 is 108, an octave up makes 120 and
        // passes, and one more semitone is refused. A pattern that is never played is not checked.
        if (note.midi < 12 || note.midi > 120)
          return score_fault("a note is transposed out of range (c0 to c9)");
        score_.notes.push_back(note);
      }
      start += pattern->length;
    }
    // Taken from pattern lengths rather than notes, so closing rests count towards the playing
    // time.
    score_.total_steps = start;
    // Notes arrive grouped by voice within each pattern. A stable sort keeps that order among
    // equal starts, so the result does not depend on the library's sort.
    std::stable_sort(score_.notes.begin(), score_.notes.end(),
                     [](const ScoreNote& a, const ScoreNote& b) { return a.start < b.start; });
  }

  // Gives the index that Line and ScoreNote store as `voice`, or nothing for an unknown name.
  std::optional<int> voice_index(std::string_view name) const {
    for (std::size_t i = 0; i < score_.voices.size(); ++i)
      if (score_.voices[i].name == name) return static_cast<int>(i);
    return std::nullopt;
  }

  const std::string file_;  // as messages show it
  int line_ = 0;            // the line being read
  int at_ = 0;              // the line that a fault names: this one, or an earlier one it completes
  std::string error_;
  Score score_;
  bool has_tempo_ = false;
  std::map<std::string, Pattern> patterns_;
  bool open_pattern_ = false;
  std::string pattern_name_;
  int pattern_line_ = 0;
  std::vector<Line> lines_;
  // Points into `patterns_`, paired with the semitones to shift; expanded by finish().
  std::vector<std::pair<const Pattern*, int>> arrangement_;
  long long steps_ = 0;
};

}  // namespace

// Decides both which step tokens a voice accepts and whether it is transposed.
bool is_drum(Wave w) {
  return w == Wave::Kick || w == Wave::Snare || w == Wave::Hat;
}

ScoreRead parse_score(std::string_view text, const std::string& file) {
  // A new Parser for each text, since its state is not reusable.
  return Parser(file).run(text);
}

ScoreRead read_score_file(const std::string& path) {
  std::string text;
  int error_number = 0;
  if (!read_file_text(path, &text, &error_number))
    return {std::nullopt, shown_path(path) + ": cannot read: " + read_fault(error_number)};
  // `text` can be local because the finished Score owns its strings and keeps no views into it.
  return parse_score(text, path);
}

}  // namespace ritmo
