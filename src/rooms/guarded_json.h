// JSON parsing for room files, which come from outside: no exceptions, bounded nesting and
// string sizes, and numbers beyond a double's range kept (as infinities) so that the reader can
// name the object that holds them instead of failing the whole text.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace ritmo {

inline constexpr int kMaxJsonDepth = 64;
inline constexpr std::size_t kMaxJsonString = std::size_t{1} << 20;

struct JsonParse {
  JsonParse(nlohmann::json parsed, std::string fault);
  JsonParse(JsonParse&&) = default;
  JsonParse& operator=(JsonParse&&) = default;
  // Frees the document from its leaves up, allocating nothing: the library's own destructor
  // first gathers a container's children into a new vector, which fails, and ends the program,
  // when a large document is freed because memory ran out.
  ~JsonParse();

  nlohmann::json value;
  std::string error;  // "not JSON: at byte 17: ..." on failure, empty on success
};

JsonParse parse_guarded_json(std::string_view text);

}  // namespace ritmo
