#include "desktop/music_library.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "desktop/usable_cores.h"
#include "kinds/kinds.h"

namespace ritmo {
namespace {

using Clock = std::chrono::steady_clock;

// The workers yield to the game: on a machine of one or two cores the menu's frames come first
// and synthesis has the time they leave.
constexpr int kBackgroundNiceness = 19;

struct TrackRead {
  Pcm pcm;
  std::string fault;
  bool short_of_memory = false;
};

TrackRead read_track(const std::string& path) {
  try {
    ScoreRead read = read_score_file(path);
    if (!read.score) return {{}, std::move(read.error)};
    return {synthesize(*read.score), {}};
  } catch (const std::bad_alloc&) {
    return {{}, {}, true};
  }
}

}  // namespace

struct MusicLibrary::Shelf {
  enum class Stage { Waiting, Making, Made, Taken };
  struct Track {
    Stage stage = Stage::Waiting;
    Pcm pcm;
  };

  Shelf(std::string dir, std::ostream& told, std::optional<Clock::time_point> since)
      : music_dir(std::move(dir)),
        faults(told),
        report_since(since),
        tracks(static_cast<std::size_t>(Sound::Count)) {}

  // A worker's life: the tracks nobody has begun, one after the other, until there are none
  // or the library is gone.
  void work();
  std::optional<std::size_t> next_waiting() const;
  // Makes track `t` with the lock let go meanwhile; `lock` holds `mutex` on entry and exit.
  void make(std::size_t t, std::unique_lock<std::mutex>& lock);
  void let_go_for_memory();

  const std::string music_dir;
  std::ostream& faults;
  const std::optional<Clock::time_point> report_since;
  mutable std::mutex mutex;
  std::vector<Track> tracks;
  bool started = false, closing = false, short_of_memory = false;
  std::optional<Clock::time_point> began;
  double seconds_spent = 0;
};

MusicLibrary::MusicLibrary(std::string music_dir, std::ostream& faults,
                           std::optional<Clock::time_point> report_since)
    : shelf_(std::make_shared<Shelf>(std::move(music_dir), faults, report_since)) {}

MusicLibrary::~MusicLibrary() {
  const std::lock_guard lock(shelf_->mutex);
  shelf_->closing = true;
}

void MusicLibrary::start_background() {
  const std::lock_guard lock(shelf_->mutex);
  if (shelf_->started) return;
  shelf_->started = true;
  const std::size_t count = std::min(usable_cores(), shelf_->tracks.size());
  try {
    for (std::size_t i = 0; i < count; ++i)
      std::thread([shelf = shelf_] { shelf->work(); }).detach();
  } catch (const std::system_error&) {
    // The workers that started are enough; without any, tracks are made when wanted.
  } catch (const std::bad_alloc&) {
  }
}

Pcm MusicLibrary::take(SoundId sound) {
  std::unique_lock lock(shelf_->mutex);
  if (sound >= shelf_->tracks.size()) return {};
  Shelf::Track& track = shelf_->tracks[sound];
  if (track.stage == Shelf::Stage::Waiting || track.stage == Shelf::Stage::Making)
    shelf_->make(sound, lock);
  if (track.stage != Shelf::Stage::Made) return {};
  track.stage = Shelf::Stage::Taken;
  return std::move(track.pcm);
}

bool MusicLibrary::short_of_memory() const {
  const std::lock_guard lock(shelf_->mutex);
  return shelf_->short_of_memory;
}

double MusicLibrary::seconds_spent() const {
  const std::lock_guard lock(shelf_->mutex);
  return shelf_->seconds_spent;
}

void MusicLibrary::Shelf::work() {
  // Linux gives each thread a niceness of its own.
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kBackgroundNiceness);
  std::unique_lock lock(mutex);
  while (!closing)
    if (const std::optional<std::size_t> t = next_waiting())
      make(*t, lock);
    else
      return;
}

std::optional<std::size_t> MusicLibrary::Shelf::next_waiting() const {
  for (std::size_t t = 0; t < tracks.size(); ++t)
    if (tracks[t].stage == Stage::Waiting) return t;
  return std::nullopt;
}

void MusicLibrary::Shelf::make(std::size_t t, std::unique_lock<std::mutex>& lock) {
  Track& track = tracks[t];
  track.stage = Stage::Making;
  if (!began) began = Clock::now();
  const std::string path =
      music_dir + "/" + std::string(sound_name(static_cast<Sound>(t))) + ".score";
  lock.unlock();
  TrackRead read = read_track(path);
  lock.lock();
  // Once the library is gone nobody listens; a track made twice is kept as first made.
  if (closing || track.stage == Stage::Made || track.stage == Stage::Taken) return;
  if (read.short_of_memory) let_go_for_memory();
  if (!short_of_memory) track.pcm = std::move(read.pcm);
  if (!read.fault.empty()) faults << "ritmo: " << read.fault << " (that track stays silent)\n";
  track.stage = Stage::Made;
  seconds_spent = std::chrono::duration<double>(Clock::now() - *began).count();
  const bool all_made = std::none_of(tracks.begin(), tracks.end(), [](const Track& other) {
    return other.stage == Stage::Waiting || other.stage == Stage::Making;
  });
  if (all_made && report_since) {
    const auto ms = std::chrono::duration<double, std::milli>(Clock::now() - *report_since);
    faults << "ritmo: synthesis over after " << std::lround(ms.count()) << " ms\n";
  }
}

void MusicLibrary::Shelf::let_go_for_memory() {
  if (!short_of_memory) faults << "ritmo: not enough memory for the music; playing in silence\n";
  short_of_memory = true;
  for (Track& track : tracks) {
    track.pcm = {};
    if (track.stage == Stage::Waiting) track.stage = Stage::Made;
  }
}

}  // namespace ritmo
