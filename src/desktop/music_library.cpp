#include "desktop/music_library.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <new>
#include <system_error>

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

MusicLibrary::MusicLibrary(std::string music_dir, std::ostream& faults)
    : music_dir_(std::move(music_dir)),
      faults_(faults),
      tracks_(static_cast<std::size_t>(Sound::Count)) {}

MusicLibrary::~MusicLibrary() {
  {
    const std::lock_guard lock(mutex_);
    closing_ = true;
  }
  for (std::thread& worker : workers_) worker.join();
}

void MusicLibrary::start_background() {
  const std::lock_guard lock(mutex_);
  if (!workers_.empty()) return;
  const std::size_t count = std::min(usable_cores(), tracks_.size());
  try {
    workers_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) workers_.emplace_back([this] { work(); });
  } catch (const std::system_error&) {
    // The workers that started are enough; without any, tracks are made when wanted.
  } catch (const std::bad_alloc&) {
  }
}

Pcm MusicLibrary::take(SoundId sound) {
  std::unique_lock lock(mutex_);
  if (sound >= tracks_.size()) return {};
  Track& track = tracks_[sound];
  if (track.stage == Stage::Waiting) make(sound, lock);
  made_.wait(lock, [&] { return track.stage == Stage::Made || track.stage == Stage::Taken; });
  if (track.stage == Stage::Taken) return {};
  track.stage = Stage::Taken;
  return std::move(track.pcm);
}

bool MusicLibrary::short_of_memory() const {
  const std::lock_guard lock(mutex_);
  return short_of_memory_;
}

double MusicLibrary::seconds_spent() const {
  const std::lock_guard lock(mutex_);
  return seconds_spent_;
}

void MusicLibrary::work() {
  // Linux gives each thread a niceness of its own.
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kBackgroundNiceness);
  std::unique_lock lock(mutex_);
  while (!closing_)
    if (const std::optional<std::size_t> t = next_waiting())
      make(*t, lock);
    else
      return;
}

std::optional<std::size_t> MusicLibrary::next_waiting() const {
  for (std::size_t t = 0; t < tracks_.size(); ++t)
    if (tracks_[t].stage == Stage::Waiting) return t;
  return std::nullopt;
}

void MusicLibrary::make(std::size_t t, std::unique_lock<std::mutex>& lock) {
  tracks_[t].stage = Stage::Making;
  if (!began_) began_ = Clock::now();
  const std::string path =
      music_dir_ + "/" + std::string(sound_name(static_cast<Sound>(t))) + ".score";
  lock.unlock();
  TrackRead read = read_track(path);
  lock.lock();
  if (read.short_of_memory) let_go_for_memory();
  if (!short_of_memory_) tracks_[t].pcm = std::move(read.pcm);
  if (!read.fault.empty()) faults_ << "ritmo: " << read.fault << " (that track stays silent)\n";
  tracks_[t].stage = Stage::Made;
  seconds_spent_ = std::chrono::duration<double>(Clock::now() - *began_).count();
  made_.notify_all();
}

void MusicLibrary::let_go_for_memory() {
  if (!short_of_memory_) faults_ << "ritmo: not enough memory for the music; playing in silence\n";
  short_of_memory_ = true;
  for (Track& track : tracks_) {
    track.pcm = {};
    if (track.stage == Stage::Waiting) track.stage = Stage::Made;
  }
}

}  // namespace ritmo
