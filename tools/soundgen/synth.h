#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <utility>
#include <vector>

// A small offline synthesiser: every clip the game plays is built from these parts at build
// time. Everything is deterministic: the same calls with the same seeds give the same samples.
namespace fv::soundgen {

// Every clip is rendered at this rate.
inline constexpr int kSampleRate = 44100;

// A mono signal at kSampleRate, nominally within [-1, 1].
using Signal = std::vector<float>;

// How many samples `seconds` lasts (rounded; never negative).
std::size_t samplesFor(double seconds);

// Length of a signal in seconds.
double secondsOf(const Signal& signal);

// A seeded random source (SplitMix64). We use our own rather than <random>'s distributions,
// whose results differ between standard libraries.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next();
  // Uniform in [0, 1).
  double uniform();
  // Uniform in [lo, hi).
  double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

 private:
  std::uint64_t state_;
};

// A value over time: straight lines between (seconds, value) points, held flat before the first
// point and after the last. A plain number converts to a constant curve.
class Curve {
 public:
  Curve(double constant);
  Curve(std::initializer_list<std::pair<double, double>> points);
  explicit Curve(std::vector<std::pair<double, double>> points);
  double at(double seconds) const;

 private:
  std::vector<std::pair<double, double>> points_;
};

// Oscillator shapes, all band-unlimited and cheap; clips filter them where it matters.
enum class Wave { Sine, Triangle, Square, Saw };

// A tone of `seconds` whose frequency follows `hz`, starting at `phase` (in cycles).
Signal tone(Wave wave, const Curve& hz, double seconds, double phase = 0.0);

// One resonance of a struck object: it rings at `hz` and falls by 1/e every `decaySeconds`.
struct Mode {
  double hz;
  double gain;
  double decaySeconds;
};

// The ringing of a struck object: one decaying sine per mode, all starting at zero.
Signal strike(const std::vector<Mode>& modes, double seconds);

// Uniform white noise in [-1, 1].
Signal whiteNoise(double seconds, Rng& rng);

// Noise with a 1/f spectrum: softer and warmer than white noise.
Signal pinkNoise(double seconds, Rng& rng);

// Sparse single-sample impulses of random sign and size, `perSecond` of them on average.
Signal crackle(double seconds, double perSecond, Rng& rng);

// Multiplies the signal by `gain` evaluated at each sample's time.
void applyEnvelope(Signal& signal, const Curve& gain);

// A struck envelope: a linear rise over `attackSeconds`, then a fall by 1/e every
// `decaySeconds`.
void applyDecay(Signal& signal, double attackSeconds, double decaySeconds);

// Attack, decay, sustain and release, the note held for `holdSeconds` from its start.
struct Adsr {
  double attack;
  double decay;
  double sustain;
  double release;
};
void applyAdsr(Signal& signal, const Adsr& adsr, double holdSeconds);

// Linear fades at the start and at the end, so that a clip starts and ends at zero.
void fadeIn(Signal& signal, double seconds);
void fadeOut(Signal& signal, double seconds);

// The shapes of the two-pole filter.
enum class FilterKind { LowPass, HighPass, BandPass };

// A two-pole (biquad) filter, with the coefficients of the well-known audio cookbook. The band
// pass has unit gain at its centre.
class Biquad {
 public:
  Biquad(FilterKind kind, double hz, double q);
  // Changes the cutoff or centre without clearing the state, for sweeps.
  void tune(double hz, double q);
  float process(float x);

 private:
  FilterKind kind_;
  double b0_ = 0, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// The signal through a biquad whose cutoff or centre follows `hz`.
Signal filter(const Signal& in, FilterKind kind, const Curve& hz, double q = 0.7071);

// A small-room reverb (four damped combs into two all-passes). `room` in (0, 1] scales the
// delays; `wet` is the share of reverb in the output. The output is as long as the input.
Signal reverb(const Signal& in, double room, double wet);

// Runs a process over a loop as if the loop had already played once, so that filter tails and
// echoes from the end carry over into the start and the loop joins without a seam.
template <typename Process>
Signal processLooped(const Signal& loop, Process&& process) {
  Signal twice(loop);
  twice.insert(twice.end(), loop.begin(), loop.end());
  Signal out = process(twice);
  return Signal(out.end() - static_cast<std::ptrdiff_t>(loop.size()), out.end());
}

// Adds `src` times `gain` into `dst` from `atSeconds` on, lengthening `dst` when needed.
void mixInto(Signal& dst, const Signal& src, double atSeconds, double gain = 1.0);

// Adds `src` times `gain` into the loop `dst` from `atSeconds` on; what runs past the end of
// the loop wraps round to its start.
void mixIntoLoop(Signal& dst, const Signal& src, double atSeconds, double gain = 1.0);

// Largest absolute sample.
double peakOf(const Signal& signal);

// Root mean square.
double rmsOf(const Signal& signal);

// Mean sample, the DC offset.
double meanOf(const Signal& signal);

// Subtracts the mean, so that the signal has no DC offset.
void removeDc(Signal& signal);

// Scales the signal so that its peak sits at `peakDb` dBFS (for example -3). A silent signal is
// left as it is.
void normalize(Signal& signal, double peakDb);

// The bytes of a 16-bit PCM mono WAV file holding the signal, samples clamped to [-1, 1].
std::vector<std::uint8_t> encodeWav(const Signal& signal, int sampleRate = kSampleRate);

// Writes encodeWav(signal) to `path`. Throws std::runtime_error naming the file when it cannot.
void writeWav(const std::filesystem::path& path, const Signal& signal);

}  // namespace fv::soundgen
