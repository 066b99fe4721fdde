#include "rooms/guarded_json.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "text/quoted_text.h"

namespace ritmo {
namespace {

using nlohmann::json;

// A number token too large for a double. The JSON library refuses such a token outright, so it
// is blanked to "0" before parsing and the builder puts the infinity back by its ordinal.
struct Overflow {
  std::size_t begin, end;  // byte range of the token
  std::size_t ordinal;     // how many numbers come before it in the text
  bool negative;
};

const char* const kLongStringError = "a JSON string longer than 1 MiB";

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}
bool is_number_char(char c) {
  return is_digit(c) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// True for exactly the JSON number grammar: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
// Only such tokens are blanked, so that blanking never turns bad JSON into good JSON.
bool is_json_number(std::string_view t) {
  std::size_t i = 0;
  const auto digits = [&] {
    const std::size_t start = i;
    while (i < t.size() && is_digit(t[i])) ++i;
    return i > start;
  };
  if (i < t.size() && t[i] == '-') ++i;
  if (i < t.size() && t[i] == '0') {
    ++i;
  } else if (!digits()) {
    return false;
  }
  if (i < t.size() && t[i] == '.') {
    ++i;
    if (!digits()) return false;
  }
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (!digits()) return false;
  }
  return i == t.size();
}

bool overflows(std::string_view token) {
  // A double holds every integer of fewer than 309 digits; only an exponent or a longer token
  // can overflow.
  if (token.size() < 309 && token.find_first_of("eE") == std::string_view::npos) return false;
  if (!is_json_number(token)) return false;
  return std::isinf(std::strtod(std::string(token).c_str(), nullptr));
}

// Each byte of a decoded string comes from at most six bytes of text ("\u0041"), so a string
// whose text is longer than this cannot fit, whatever its escapes.
constexpr std::size_t kMaxStringText = 6 * kMaxJsonString;

// What one pass over the text finds before the parser sees it.
struct Prescan {
  std::vector<Overflow> overflows;
  // Where the first string starts that is too long to fit; the scan stops there, so that such a
  // string is refused without being copied, at any size.
  std::size_t long_string = std::string_view::npos;
};

Prescan prescan(std::string_view text) {
  Prescan found;
  std::size_t ordinal = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '"') {
      const std::size_t start = i++;
      while (i < text.size() && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
      if (i - start - 1 > kMaxStringText) {
        found.long_string = start;
        return found;
      }
      ++i;
    } else if (c == '-' || is_digit(c)) {
      std::size_t end = i;
      while (end < text.size() && is_number_char(text[end])) ++end;
      if (overflows(text.substr(i, end - i)))
        found.overflows.push_back({i, end, ordinal, c == '-'});
      ++ordinal;
      i = end;
    } else {
      ++i;
    }
  }
  return found;
}

// The last member of an array or object, or nullptr for a leaf or an empty container.
json* last_child(json& value) noexcept {
  if (auto* items = value.get_ptr<json::array_t*>(); items && !items->empty())
    return &items->back();
  if (auto* members = value.get_ptr<json::object_t*>(); members && !members->empty())
    return &std::prev(members->end())->second;
  return nullptr;
}

void drop_last_child(json& value) noexcept {
  if (auto* items = value.get_ptr<json::array_t*>()) {
    items->pop_back();
  } else if (auto* members = value.get_ptr<json::object_t*>()) {
    members->erase(std::prev(members->end()));
  }
}

// Empties `value` from the leaves up, so that each member is freed when it holds nothing and
// its destructor allocates nothing. The builder nests no deeper than kMaxJsonDepth, so the path
// from the top fits a fixed array.
void dismantle(json& value) noexcept {
  std::array<json*, kMaxJsonDepth + 1> path{};
  std::size_t depth = 0;
  path[depth++] = &value;
  while (depth > 0) {
    json* child = last_child(*path[depth - 1]);
    if (!child) {
      --depth;  // empty now: its parent drops it next
    } else if (last_child(*child) && depth < path.size()) {
      path[depth++] = child;
    } else {
      drop_last_child(*path[depth - 1]);
    }
  }
}

// Builds the document from the parser's events, refusing what a room file never needs.
class GuardedBuilder {
 public:
  explicit GuardedBuilder(const std::vector<Overflow>& overflows) : overflows_(overflows) {}
  GuardedBuilder(const GuardedBuilder&) = delete;
  GuardedBuilder& operator=(const GuardedBuilder&) = delete;
  // What a failed parse built, or all of it when memory ran out while building.
  ~GuardedBuilder() { dismantle(root_); }

  bool null() { return add(nullptr); }
  bool boolean(bool v) { return add(v); }
  bool number_integer(json::number_integer_t v) { return add_number(v); }
  bool number_unsigned(json::number_unsigned_t v) { return add_number(v); }
  bool number_float(json::number_float_t v, const json::string_t&) { return add_number(v); }
  bool string(json::string_t& s) { return fits(s) && add(s); }
  bool binary(json::binary_t&) { return false; }  // JSON text has no binary values
  bool start_object(std::size_t) { return open(json::object()); }
  bool key(json::string_t& k) {
    if (!fits(k)) return false;
    member_ = &(*open_.back())[k];
    return true;
  }
  bool end_object() { return close(); }
  bool start_array(std::size_t) { return open(json::array()); }
  bool end_array() { return close(); }
  bool parse_error(std::size_t position, const std::string& last_token, const json::exception& ex) {
    // Drop the library's "[json.exception.parse_error.101] " tag; keep its line and column.
    std::string what = ex.what();
    const std::size_t tag_end = what.find("] ");
    if (what.rfind("[json.exception.", 0) == 0 && tag_end != std::string::npos) {
      what.erase(0, tag_end + 2);
    }
    // The library copies the bytes it stopped in as they are; they are the file's, so they are
    // quoted as every echoed word is.
    const std::string raw_token = "last read: '" + last_token + "'";
    if (const std::size_t at = what.find(raw_token); at != std::string::npos) {
      what.replace(at, raw_token.size(), "last read: " + quoted_text(last_token));
    }
    error_ = "not JSON: at byte " + std::to_string(position) + ": " + what;
    syntax_error_at_ = position;
    return false;
  }

  json& root() { return root_; }
  const std::string& error() const { return error_; }
  // The parser's byte position of a syntax error; 0 when there was none.
  std::size_t syntax_error_at() const { return syntax_error_at_; }

 private:
  json* place(json v) {
    if (open_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    json& container = *open_.back();
    if (container.is_array()) {
      container.push_back(std::move(v));
      return &container.back();
    }
    *member_ = std::move(v);
    return member_;
  }
  bool add(json v) {
    place(std::move(v));
    return true;
  }
  template <typename Number>
  bool add_number(Number v) {
    const std::size_t ordinal = numbers_++;
    if (next_overflow_ < overflows_.size() && overflows_[next_overflow_].ordinal == ordinal) {
      const double inf = std::numeric_limits<double>::infinity();
      return add(overflows_[next_overflow_++].negative ? -inf : inf);
    }
    return add(v);
  }
  bool open(json container) {
    if (static_cast<int>(open_.size()) >= kMaxJsonDepth) {
      error_ = "JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
      return false;
    }
    open_.push_back(place(std::move(container)));
    return true;
  }
  bool close() {
    open_.pop_back();
    return true;
  }
  bool fits(const std::string& s) {
    if (s.size() <= kMaxJsonString) return true;
    error_ = kLongStringError;
    return false;
  }

  const std::vector<Overflow>& overflows_;
  std::size_t next_overflow_ = 0;
  std::size_t numbers_ = 0;
  json root_;
  // Containers being filled, outermost first. A container's address is stable while it is open:
  // its parent only grows once it is closed.
  std::vector<json*> open_;
  json* member_ = nullptr;  // the object member that the last key named
  std::string error_;
  std::size_t syntax_error_at_ = 0;
};

}  // namespace

JsonParse::JsonParse(json parsed, std::string fault)
    : value(std::move(parsed)), error(std::move(fault)) {}

JsonParse::~JsonParse() {
  dismantle(value);
}

JsonParse parse_guarded_json(std::string_view text) {
  const Prescan scan = prescan(text);
  std::string blanked;
  if (!scan.overflows.empty()) {
    // Same length, so the byte positions of later syntax errors stay true.
    blanked.assign(text);
    for (const Overflow& o : scan.overflows) {
      blanked[o.begin] = '0';
      for (std::size_t i = o.begin + 1; i < o.end; ++i) blanked[i] = ' ';
    }
    text = blanked;
  }
  // Only the text before an overlong string is parsed: a fault there comes first, as it would in
  // a whole parse; running out of text there means the long string is the first fault.
  const std::string_view parsed = text.substr(0, scan.long_string);
  GuardedBuilder builder(scan.overflows);
  const bool whole = json::sax_parse(parsed.data(), parsed.data() + parsed.size(), &builder);
  if (parsed.size() < text.size() && (whole || builder.syntax_error_at() > parsed.size())) {
    return {json(), kLongStringError};
  }
  if (!whole) return {json(), builder.error().empty() ? "not JSON" : builder.error()};
  return {std::move(builder.root()), {}};
}

}  // namespace ritmo
