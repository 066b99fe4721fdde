// Feeds arbitrary bytes to the simulator's input-script reader. Besides the sanitizers, it
// checks what the simulator relies on: a script is either events in frame order from frame 1,
// with finite pointer places, or one line of message naming the file and no events at all.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_checks.h"
#include "sim/input_script.h"

using ritmo::fuzzing::one_line;
using ritmo::fuzzing::require;

namespace {

const std::string kFile = "fuzz.txt";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ritmo::InputScript script = ritmo::parse_input_script(text, kFile);
  if (!script.error.empty()) {
    require(script.events.empty());
    require(script.error.rfind(kFile + ":", 0) == 0);
    require(one_line(script.error));
    return 0;
  }
  std::uint64_t last_frame = 1;
  for (const ritmo::InputEvent& e : script.events) {
    require(e.frame >= last_frame);
    last_frame = e.frame;
    require(std::isfinite(e.x) && std::isfinite(e.y));
  }
  return 0;
}
