// The advert extension of the desktop game. There is no advert network on the desktop, so no
// advert is ever ready: a request returns at once, shows nothing, and is only counted (the
// debug overlay shows the count).
#pragma once

#include <cstdint>

namespace ritmo {

class DesktopAdverts {
 public:
  void request() { ++requested_; }
  std::uint64_t requested() const { return requested_; }

 private:
  std::uint64_t requested_ = 0;
};

}  // namespace ritmo
