#include "desktop/music_library.h"

#include <chrono>
#include <thread>

#include "kinds/kinds.h"

namespace ritmo {

MusicLibrary load_music(const std::string& music_dir) {
  const auto began = std::chrono::steady_clock::now();
  constexpr auto kCount = static_cast<std::size_t>(Sound::Count);
  MusicLibrary library;
  library.tracks.resize(kCount);
  std::vector<std::string> faults(kCount);
  std::vector<std::thread> workers;
  for (std::size_t i = 0; i < kCount; ++i)
    workers.emplace_back([&, i] {
      const std::string path =
          music_dir + "/" + std::string(sound_name(static_cast<Sound>(i))) + ".score";
      ScoreRead read = read_score_file(path);
      if (read.score)
        library.tracks[i] = synthesize(*read.score);
      else
        faults[i] = read.error;
    });
  for (std::thread& w : workers) w.join();
  for (std::string& f : faults)
    if (!f.empty()) library.faults.push_back(std::move(f));
  library.seconds_spent =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  return library;
}

}  // namespace ritmo
