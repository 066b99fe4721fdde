#include "desktop/music_library.h"

#include <chrono>
#include <future>
#include <new>

#include "desktop/run_aside.h"
#include "kinds/kinds.h"

namespace ritmo {
namespace {

struct TrackRead {
  Pcm pcm;
  std::string fault;
  bool short_of_memory = false;
  double tempo = 0;
};

TrackRead read_track(const std::string& path) {
  try {
    ScoreRead read = read_score_file(path);
    if (!read.score) return {{}, std::move(read.error)};
    return {synthesize(*read.score), {}, false, read.score->tempo};
  } catch (const std::bad_alloc&) {
    return {{}, {}, true};
  }
}

void read_tracks(const std::string& music_dir, MusicLibrary& library) {
  constexpr auto kCount = static_cast<std::size_t>(Sound::Count);
  // Should one of these throw, the futures made so far wait for their threads as they go.
  std::vector<std::future<TrackRead>> reads;
  reads.reserve(kCount);
  for (std::size_t i = 0; i < kCount; ++i) {
    std::string path = music_dir + "/" + std::string(sound_name(static_cast<Sound>(i))) + ".score";
    reads.push_back(run_aside([path = std::move(path)] { return read_track(path); }));
  }
  library.tracks.resize(kCount);
  library.tempos.resize(kCount);
  for (std::size_t i = 0; i < kCount; ++i) {
    TrackRead read = reads[i].get();
    library.tracks[i] = std::move(read.pcm);
    library.tempos[i] = read.tempo;
    if (!read.fault.empty()) library.faults.push_back(std::move(read.fault));
    if (read.short_of_memory) library.short_of_memory = true;
  }
}

}  // namespace

MusicLibrary load_music(const std::string& music_dir) {
  const auto began = std::chrono::steady_clock::now();
  MusicLibrary library;
  try {
    read_tracks(music_dir, library);
  } catch (const std::bad_alloc&) {
    library.short_of_memory = true;
  }
  if (library.short_of_memory) library.let_go_for_memory();
  library.seconds_spent =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  return library;
}

}  // namespace ritmo
