#include "music/synth.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>

#include "music/instruments.h"

namespace ritmo {
namespace {

// Headroom left below full scale after normalising.
constexpr double kPeak = 0.89;
constexpr double kEndFadeSeconds = 0.006;
// Echo repeats sit this far off the voice's own place, on alternate sides.
constexpr double kEchoSpread = 0.4;

// Equal-power panning: a voice keeps its loudness wherever it sits.
std::pair<float, float> pan_gains(double pan) {
  const double angle = (std::clamp(pan, -1.0, 1.0) + 1) * std::numbers::pi / 4;
  return {static_cast<float>(std::cos(angle) * std::numbers::sqrt2),
          static_cast<float>(std::sin(angle) * std::numbers::sqrt2)};
}

void add_into(float* __restrict out, const float* __restrict in, std::size_t n, float gain) {
  for (std::size_t i = 0; i < n; ++i) out[i] += in[i] * gain;
}

struct Stereo {
  std::vector<float> left, right;
  explicit Stereo(std::size_t frames) : left(frames), right(frames) {}
};

// Adds `note` to `track` from `start` on, cut at the track's end.
void place(std::vector<float>& track, const std::vector<float>& note, std::size_t start,
           float gain) {
  if (start >= track.size()) return;
  add_into(track.data() + start, note.data(), std::min(note.size(), track.size() - start), gain);
}

// A voice with an echo is gathered dry first; its repeats then bounce between the sides,
// each `feedback` times the one before, which widens the voice without smearing its attack.
void add_with_echo(Stereo& mix, const std::vector<float>& dry, const VoiceDef& voice) {
  const auto [gl, gr] = pan_gains(voice.pan);
  const auto [al, ar] = pan_gains(-voice.pan - kEchoSpread);  // odd repeats
  const auto [bl, br] = pan_gains(voice.pan + kEchoSpread);   // even repeats
  const auto delay = std::max<std::size_t>(1, std::lround(voice.echo_ms * kSampleRate / 1000));
  const auto fb = static_cast<float>(voice.feedback);
  std::vector<float> odd(delay), even(delay);  // the last `delay` samples of each side
  for (std::size_t i = 0, slot = 0; i < dry.size(); ++i) {
    const float earlier = i >= delay ? dry[i - delay] : 0.0f;
    const float o = fb * (earlier + even[slot]);
    const float e = fb * odd[slot];
    odd[slot] = o, even[slot] = e;
    if (++slot == delay) slot = 0;
    mix.left[i] += dry[i] * gl + o * al + e * bl;
    mix.right[i] += dry[i] * gr + o * ar + e * br;
  }
}

std::int16_t to_sample(float x, float gain) {
  const float v = std::clamp(x * gain, -32767.0f, 32767.0f);
  return static_cast<std::int16_t>(v < 0 ? v - 0.5f : v + 0.5f);
}

}  // namespace

Pcm synthesize(const Score& score) {
  const double step = score.step_seconds();
  const auto frames = static_cast<std::size_t>(std::lround(score.seconds() * kSampleRate));
  Stereo mix(frames);
  std::vector<std::vector<float>> dry(score.voices.size());  // voices with an echo only

  // Loops repeat the same notes many times over: each distinct note is rendered once.
  std::map<std::tuple<int, int, int, bool>, std::vector<float>> rendered;
  for (const ScoreNote& note : score.notes) {
    const VoiceDef& voice = score.voices[note.voice];
    const auto key = std::make_tuple(note.voice, note.midi, note.length, note.accent);
    auto found = rendered.find(key);
    if (found == rendered.end())
      found = rendered.emplace(key, render_note(voice, note.midi, note.length * step, note.accent))
                  .first;
    const auto start = static_cast<std::size_t>(std::lround(note.start * step * kSampleRate));
    if (voice.echo_ms > 0) {
      std::vector<float>& own = dry[note.voice];
      if (own.empty()) own.resize(frames);
      place(own, found->second, start, 1);
    } else {
      const auto [gl, gr] = pan_gains(voice.pan);
      place(mix.left, found->second, start, gl);
      place(mix.right, found->second, start, gr);
    }
  }
  for (std::size_t v = 0; v < dry.size(); ++v)
    if (!dry[v].empty()) add_with_echo(mix, dry[v], score.voices[v]);

  const auto fade = std::min(frames, static_cast<std::size_t>(kEndFadeSeconds * kSampleRate));
  for (std::size_t i = 0; i < fade; ++i) {
    const float k = static_cast<float>(i) / static_cast<float>(fade);
    mix.left[frames - 1 - i] *= k;
    mix.right[frames - 1 - i] *= k;
  }

  float peak = 0;
  for (std::size_t i = 0; i < frames; ++i)
    peak = std::max({peak, std::fabs(mix.left[i]), std::fabs(mix.right[i])});
  const float gain = peak > 0 ? static_cast<float>(kPeak * 32767.0 / peak) : 0.0f;
  Pcm pcm;
  pcm.samples.resize(frames * 2);
  for (std::size_t i = 0; i < frames; ++i) {
    pcm.samples[2 * i] = to_sample(mix.left[i], gain);
    pcm.samples[2 * i + 1] = to_sample(mix.right[i], gain);
  }
  return pcm;
}

}  // namespace ritmo
