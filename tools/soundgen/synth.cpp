/*
 * Builds sounds as signals of float samples and encodes them as 16-bit mono WAV. Generators such
 * as tone, strike and the noises return a new Signal, envelopes, fades and level changes edit one
 * in place, filter and reverb return another of the same length, and the mix functions add one
 * into another. Callers give times in seconds, which samplesFor and timeOf convert to and from
 * sample positions, while a Curve lets pitch, cutoff or gain move over time. Random draws come
 * from the caller's Rng and advance it, so the order of calls is part of the result.
 */
#include "soundgen/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <string>

namespace fv::soundgen {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Floor, not truncation, so a negative phase wraps upward: -0.25 gives 0.75.
double fraction(double x) {
  return x - std::floor(x);
}

// Sample index to seconds.
double timeOf(std::size_t index) {
  return static_cast<double>(index) / kSampleRate;
}

// Appends a little-endian unsigned integer of `bytes` bytes.
void putLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF));
  }
}

// Copies the characters without the closing zero, so "fmt " adds exactly four bytes.
void putTag(std::vector<std::uint8_t>& out, const char* tag) {
  out.insert(out.end(), tag, tag + std::strlen(tag));
}

// A feedback comb with a one-pole low pass in the loop, the body of the reverb.
class DampedComb {
 public:
  // At least one slot, or the modulo in process would divide by zero.
  DampedComb(std::size_t length, double feedback, double damping)
      : buffer_(std::max<std::size_t>(length, 1), 0.0f), feedback_(feedback), damping_(damping) {}

  float process(float x) {
    // Read before the slot is overwritten: it holds what was stored one buffer length ago, which
    // is what makes the delay.
    const float out = buffer_[index_];
    // The low pass passes steady levels unchanged, so feedback_ alone sets how long the lows last,
    // while damping_ makes the highs die sooner.
    store_ = out * (1.0 - damping_) + store_ * damping_;
    buffer_[index_] = static_cast<float>(x + store_ * feedback_);
    index_ = (index_ + 1) % buffer_.size();
    return out;
  }

 private:
  std::vector<float> buffer_;
  double feedback_;
  double damping_;
  double store_ = 0.0;
  std::size_t index_ = 0;
};

// A Schroeder all-pass, which smears the combs' echoes into a smooth tail.
class AllPass {
 public:
  explicit AllPass(std::size_t length) : buffer_(std::max<std::size_t>(length, 1), 0.0f) {}

  // A single 1 comes out as -1 at once, then as 1, 0.5, 0.25 and so on, one buffer length apart.
  float process(float x) {
    const float delayed = buffer_[index_];
    buffer_[index_] = x + delayed * 0.5f;
    index_ = (index_ + 1) % buffer_.size();
    return delayed - x;
  }

 private:
  std::vector<float> buffer_;
  std::size_t index_ = 0;
};

}  // namespace

std::size_t samplesFor(double seconds) {
  // Written as a negated test so that NaN, like zero and negative times, gives 0 samples.
  if (!(seconds > 0.0)) return 0;
  return static_cast<std::size_t>(std::llround(seconds * kSampleRate));
}

double secondsOf(const Signal& signal) {
  return timeOf(signal.size());
}

// SplitMix64: the state only steps by a fixed odd constant, and the shifts and multiplications
// scramble a copy of it.
std::uint64_t Rng::next() {
  state_ += 0x9E3779B97F4A7C15ull;
  std::uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

double Rng::uniform() {
  // The top 53 bits fit a double exactly, so the result lies in [0, 1) and never rounds up to 1.
  return static_cast<double>(next() >> 11) * 0x1.0p-53;
}

// One point is enough: at() returns the first or last value outside the points, so this holds at
// every time.
Curve::Curve(double constant) : points_{{0.0, constant}} {}

Curve::Curve(std::initializer_list<std::pair<double, double>> points)
    : Curve(std::vector<std::pair<double, double>>(points)) {}

// Points with equal times are allowed and make a step; only going back in time is refused. at()
// relies on this order for its binary search.
Curve::Curve(std::vector<std::pair<double, double>> points) : points_(std::move(points)) {
  if (points_.empty()) throw std::invalid_argument("a curve needs at least one point");
  for (std::size_t i = 1; i < points_.size(); ++i) {
    if (points_[i].first < points_[i - 1].first) {
      throw std::invalid_argument("curve points must be in time order");
    }
  }
}

// Holds the end values outside the points and runs straight between them: {0, 380}, {1.5, 900} at
// 0.75 gives 640.
double Curve::at(double seconds) const {
  if (seconds <= points_.front().first) return points_.front().second;
  if (seconds >= points_.back().first) return points_.back().second;
  // The first point strictly later than `seconds`. The two returns above guarantee that it exists
  // and has a point before it.
  const auto next = std::upper_bound(points_.begin(), points_.end(), seconds,
                                     [](double t, const auto& point) { return t < point.first; });
  const auto& [t1, v1] = *next;
  const auto& [t0, v0] = *(next - 1);
  if (t1 == t0) return v1;
  return v0 + (v1 - v0) * (seconds - t0) / (t1 - t0);
}

// `phase` counts cycles, not radians. It grows by the current pitch after each sample, so a sweep
// bends the wave without jumps in it.
Signal tone(Wave wave, const Curve& hz, double seconds, double phase) {
  Signal out(samplesFor(seconds));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double p = fraction(phase);
    double v = 0.0;
    switch (wave) {
      case Wave::Sine:
        v = std::sin(kTwoPi * p);
        break;
      case Wave::Triangle:
        // The 0.75 shift makes it start like a sine: 0 at p = 0, 1 at 0.25, -1 at 0.75.
        v = 4.0 * std::abs(fraction(p + 0.75) - 0.5) - 1.0;
        break;
      case Wave::Square:
        v = p < 0.5 ? 1.0 : -1.0;
        break;
      case Wave::Saw:
        // Starts at 0, climbs towards 1 and drops to -1 at half a cycle, so phase 0 begins without
        // a step.
        v = 2.0 * fraction(p + 0.5) - 1.0;
        break;
    }
    out[i] = static_cast<float>(v);
    phase += hz.at(timeOf(i)) / kSampleRate;
  }
  return out;
}

Signal strike(const std::vector<Mode>& modes, double seconds) {
  Signal out(samplesFor(seconds), 0.0f);
  for (const Mode& mode : modes) {
    // A phasor turned and shrunk a little every sample: a decaying sine without a sin() and an
    // exp() per sample. It stops once the mode has fallen below -90 dB of its start.
    const double shrink = std::exp(-1.0 / (mode.decaySeconds * kSampleRate));
    const double turnCos = shrink * std::cos(kTwoPi * mode.hz / kSampleRate);
    const double turnSin = shrink * std::sin(kTwoPi * mode.hz / kSampleRate);
    // The logarithm is about 10.4, so a decay of 0.005 s is followed for about 0.052 s, or to the
    // end of the signal if that comes first.
    const std::size_t audible =
        std::min(out.size(), samplesFor(mode.decaySeconds * std::log(1.0 / 3e-5)));
    double re = mode.gain;
    // With the imaginary part as output, each mode begins at zero instead of with a jump to its
    // full gain.
    double im = 0.0;
    for (std::size_t i = 0; i < audible; ++i) {
      out[i] = static_cast<float>(out[i] + im);
      // Kept aside because the next line still needs the old `re`.
      const double nextRe = re * turnCos - im * turnSin;
      im = re * turnSin + im * turnCos;
      re = nextRe;
    }
  }
  return out;
}

Signal whiteNoise(double seconds, Rng& rng) {
  Signal out(samplesFor(seconds));
  for (float& s : out) s = static_cast<float>(rng.range(-1.0, 1.0));
  return out;
}

Signal pinkNoise(double seconds, Rng& rng) {
  Signal out(samplesFor(seconds));
  // Three leaky integrators at spread rates sum to a close 1/f slope.
  double b0 = 0.0, b1 = 0.0, b2 = 0.0;
  for (float& s : out) {
    const double white = rng.range(-1.0, 1.0);
    // The nearer the first factor is to 1, the slower that integrator forgets, and the lower the
    // frequencies it adds. The factors apply per sample, so the slope's position moves with the
    // sample rate.
    b0 = 0.99765 * b0 + white * 0.0990460;
    b1 = 0.96300 * b1 + white * 0.2965164;
    b2 = 0.57000 * b2 + white * 1.0526913;
    // The 0.25 only lowers the level; it does not bound the samples to the range -1 to 1.
    s = static_cast<float>((b0 + b1 + b2 + white * 0.1848) * 0.25);
  }
  return out;
}

Signal crackle(double seconds, double perSecond, Rng& rng) {
  Signal out(samplesFor(seconds), 0.0f);
  // Chance of a click at each sample: 900 a second over 0.65 s gives about 585 clicks on average,
  // not an exact count.
  const double chance = perSecond / kSampleRate;
  for (float& s : out) {
    if (rng.uniform() < chance) {
      // A click takes further draws for size and sign, so changing the rate also changes every
      // random sound made later from the same Rng.
      const double size = rng.range(0.2, 1.0);
      s = static_cast<float>(rng.uniform() < 0.5 ? -size : size);
    }
  }
  return out;
}

void applyEnvelope(Signal& signal, const Curve& gain) {
  for (std::size_t i = 0; i < signal.size(); ++i) {
    signal[i] = static_cast<float>(signal[i] * gain.at(timeOf(i)));
  }
}

// Rises in a straight line, then falls to 1/e every decaySeconds. An attack of 0 skips the rise,
// and with it the division.
void applyDecay(Signal& signal, double attackSeconds, double decaySeconds) {
  for (std::size_t i = 0; i < signal.size(); ++i) {
    const double t = timeOf(i);
    double g = 1.0;
    if (t < attackSeconds) {
      g = t / attackSeconds;
    } else {
      g = std::exp(-(t - attackSeconds) / decaySeconds);
    }
    signal[i] = static_cast<float>(signal[i] * g);
  }
}

void applyAdsr(Signal& signal, const Adsr& adsr, double holdSeconds) {
  // The level while the note is held, before any release.
  const auto held = [&adsr](double t) {
    if (t < adsr.attack) return t / adsr.attack;
    if (t < adsr.attack + adsr.decay) {
      return 1.0 - (1.0 - adsr.sustain) * (t - adsr.attack) / adsr.decay;
    }
    return adsr.sustain;
  };
  // The release starts from the level reached, not from the sustain level: with an attack of 0.9 s
  // and a hold of 0.45 s it falls from 0.5.
  const double atRelease = held(holdSeconds);
  for (std::size_t i = 0; i < signal.size(); ++i) {
    const double t = timeOf(i);
    // The release is a straight line to zero; max keeps samples beyond it silent instead of
    // turning them negative.
    const double g = t < holdSeconds
                         ? held(t)
                         : std::max(0.0, atRelease * (1.0 - (t - holdSeconds) / adsr.release));
    signal[i] = static_cast<float>(signal[i] * g);
  }
}

// Four samples are scaled by 0, 0.25, 0.5 and 0.75, and the next keeps its full level. When n is 0
// nothing is divided.
void fadeIn(Signal& signal, double seconds) {
  const std::size_t n = std::min(samplesFor(seconds), signal.size());
  for (std::size_t i = 0; i < n; ++i) {
    signal[i] = static_cast<float>(signal[i] * static_cast<double>(i) / static_cast<double>(n));
  }
}

void fadeOut(Signal& signal, double seconds) {
  // Limiting n to the signal's length keeps `start` from wrapping below zero.
  const std::size_t n = std::min(samplesFor(seconds), signal.size());
  const std::size_t start = signal.size() - n;
  for (std::size_t i = 0; i < n; ++i) {
    // Four samples get 0.75, 0.5, 0.25 and 0, so the last is exactly zero. The fade counts back
    // from the current end, so set the length first.
    const double g = static_cast<double>(n - 1 - i) / static_cast<double>(n);
    signal[start + i] = static_cast<float>(signal[start + i] * g);
  }
}

Biquad::Biquad(FilterKind kind, double hz, double q) : kind_(kind) {
  tune(hz, q);
}

// Changes the coefficients but not the stored past samples, so a running filter can be swept
// without restarting.
void Biquad::tune(double hz, double q) {
  // Keeps the frequency above zero and below half the sample rate, whatever a curve asks for.
  const double f = std::clamp(hz, 10.0, 0.45 * kSampleRate);
  const double w0 = kTwoPi * f / kSampleRate;
  const double cosw = std::cos(w0);
  // A higher q gives a smaller alpha and a narrower band or sharper corner; the floor of 0.05
  // prevents division by zero.
  const double alpha = std::sin(w0) / (2.0 * std::max(q, 0.05));
  const double a0 = 1.0 + alpha;
  switch (kind_) {
    case FilterKind::LowPass:
      b0_ = (1.0 - cosw) / 2.0;
      b1_ = 1.0 - cosw;
      b2_ = b0_;
      break;
    case FilterKind::HighPass:
      b0_ = (1.0 + cosw) / 2.0;
      b1_ = -(1.0 + cosw);
      b2_ = b0_;
      break;
    case FilterKind::BandPass:
      // After the division by a0 the gain at the centre frequency is 1 for any q, so q changes the
      // width and not the peak.
      b0_ = alpha;
      b1_ = 0.0;
      b2_ = -alpha;
      break;
  }
  b0_ /= a0;
  b1_ /= a0;
  b2_ /= a0;
  a1_ = -2.0 * cosw / a0;
  a2_ = (1.0 - alpha) / a0;
}

float Biquad::process(float x) {
  const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  // The older value must move first, or both slots would end up holding the newest sample.
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return static_cast<float>(y);
}

// The output is as long as the input, so ringing beyond the last sample is cut off.
Signal filter(const Signal& in, FilterKind kind, const Curve& hz, double q) {
  Signal out(in.size());
  Biquad biquad(kind, hz.at(0.0), q);
  for (std::size_t i = 0; i < in.size(); ++i) {
    // Retuning every 32 samples is smooth to the ear and keeps long sweeps cheap.
    if (i % 32 == 0) biquad.tune(hz.at(timeOf(i)), q);
    out[i] = biquad.process(in[i]);
  }
  return out;
}

Signal reverb(const Signal& in, double room, double wet) {
  room = std::clamp(room, 0.05, 1.0);
  // A room of 0.3 gives 0.775 and a room of 1 gives 0.95. It stays below 1, so the echoes die
  // away.
  const double feedback = 0.70 + 0.25 * room;
  // Delays in samples at full room size; different lengths keep the echoes from piling up
  // together. At room 0.3 the first becomes 334.
  constexpr std::array<std::size_t, 4> kCombs{1116, 1188, 1277, 1356};
  constexpr std::array<std::size_t, 2> kAllPasses{556, 441};
  std::vector<DampedComb> combs;
  for (std::size_t length : kCombs) {
    combs.emplace_back(static_cast<std::size_t>(static_cast<double>(length) * room), feedback,
                       0.35);
  }
  std::vector<AllPass> allPasses;
  for (std::size_t length : kAllPasses) {
    allPasses.emplace_back(static_cast<std::size_t>(static_cast<double>(length) * room));
  }
  Signal out(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    double sum = 0.0;
    // The four combs run side by side on the same input, and the quarter keeps their sum in
    // proportion.
    for (DampedComb& comb : combs) sum += comb.process(in[i] * 0.25f);
    float tail = static_cast<float>(sum);
    for (AllPass& allPass : allPasses) tail = allPass.process(tail);
    out[i] = static_cast<float>((1.0 - wet) * in[i] + wet * tail);
  }
  return out;
}

void mixInto(Signal& dst, const Signal& src, double atSeconds, double gain) {
  const std::size_t start = samplesFor(atSeconds);
  // Grows the target with silence when needed, so a mix can start from an empty Signal and parts
  // may come in any order.
  if (dst.size() < start + src.size()) dst.resize(start + src.size(), 0.0f);
  for (std::size_t i = 0; i < src.size(); ++i) {
    dst[start + i] = static_cast<float>(dst[start + i] + gain * src[i]);
  }
}

void mixIntoLoop(Signal& dst, const Signal& src, double atSeconds, double gain) {
  // The modulo below needs a length above zero.
  if (dst.empty()) throw std::invalid_argument("cannot mix into an empty loop");
  const std::size_t start = samplesFor(atSeconds) % dst.size();
  for (std::size_t i = 0; i < src.size(); ++i) {
    // What runs past the end returns at the start: four samples placed at 8 in a loop of 10 land
    // on 8, 9, 0 and 1.
    float& d = dst[(start + i) % dst.size()];
    d = static_cast<float>(d + gain * src[i]);
  }
}

double peakOf(const Signal& signal) {
  double peak = 0.0;
  for (float s : signal) peak = std::max(peak, static_cast<double>(std::abs(s)));
  return peak;
}

double rmsOf(const Signal& signal) {
  if (signal.empty()) return 0.0;
  double sum = 0.0;
  for (float s : signal) sum += static_cast<double>(s) * s;
  return std::sqrt(sum / static_cast<double>(signal.size()));
}

double meanOf(const Signal& signal) {
  if (signal.empty()) return 0.0;
  double sum = 0.0;
  for (float s : signal) sum += s;
  return sum / static_cast<double>(signal.size());
}

// Shifting the samples can change the peak, so do this before normalize.
void removeDc(Signal& signal) {
  const double mean = meanOf(signal);
  for (float& s : signal) s = static_cast<float>(s - mean);
}

void normalize(Signal& signal, double peakDb) {
  const double peak = peakOf(signal);
  // Silence has no peak to scale from and stays as it is.
  if (peak == 0.0) return;
  // Decibels relative to full scale: -6 puts the peak at about 0.501.
  const double gain = std::pow(10.0, peakDb / 20.0) / peak;
  for (float& s : signal) s = static_cast<float>(s * gain);
}

std::vector<std::uint8_t> encodeWav(const Signal& signal, int sampleRate) {
  if (sampleRate <= 0) throw std::invalid_argument("sample rate must be positive");
  constexpr std::uint32_t kBytesPerSample = 2;
  const std::uint64_t dataBytes64 = static_cast<std::uint64_t>(signal.size()) * kBytesPerSample;
  // The RIFF size field is 32 bits wide and counts 36 header bytes besides the samples.
  if (dataBytes64 > 0xFFFFFFFFull - 36) throw std::length_error("signal too long for a WAV file");
  const auto dataBytes = static_cast<std::uint32_t>(dataBytes64);
  const auto rate = static_cast<std::uint32_t>(sampleRate);

  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  putTag(out, "RIFF");
  putLittleEndian(out, 36 + dataBytes, 4);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  putLittleEndian(out, 16, 4);                      // size of the format chunk
  putLittleEndian(out, 1, 2);                       // integer PCM
  putLittleEndian(out, 1, 2);                       // mono
  putLittleEndian(out, rate, 4);                    // frames per second
  putLittleEndian(out, rate * kBytesPerSample, 4);  // bytes per second
  putLittleEndian(out, kBytesPerSample, 2);         // bytes per frame
  putLittleEndian(out, 16, 2);                      // bits per sample
  putTag(out, "data");
  putLittleEndian(out, dataBytes, 4);
  for (float s : signal) {
    // Louder samples are flattened at full scale; unclamped, they could wrap to the opposite sign.
    // Scaling by 32767 maps -1 to -32767, the mirror of 1.
    const double clamped = std::clamp(static_cast<double>(s), -1.0, 1.0);
    const auto value = static_cast<std::int16_t>(std::lround(clamped * 32767.0));
    // The unsigned cast keeps the two's complement bits, so -1 is written as FF FF.
    putLittleEndian(out, static_cast<std::uint16_t>(value), 2);
  }
  return out;
}

void writeWav(const std::filesystem::path& path, const Signal& signal) {
  // Encoded before the file is opened, so a signal that is too long throws without emptying an
  // existing file.
  const std::vector<std::uint8_t> bytes = encodeWav(signal);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) throw std::runtime_error("cannot open " + path.string() + " for writing");
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the check after it also catches a write that fails only then.
  file.close();
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace fv::soundgen
