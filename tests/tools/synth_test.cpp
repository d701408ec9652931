#include "soundgen/synth.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace fv::soundgen {
namespace {

// Lowest byte first: 44100 is stored as 68, 172, 0, 0, and 68 + 172 * 256 gives it back. The top
// byte is cast before its shift because bytes promote to signed int, where a value of 128 or more
// would reach the sign bit. There is no bounds check, so at + 3 must lie inside the buffer.
std::uint32_t readU32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
         (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::uint16_t readU16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

std::string readTag(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::string(b.begin() + static_cast<std::ptrdiff_t>(at),
                     b.begin() + static_cast<std::ptrdiff_t>(at + 4));
}

TEST(WavWriter, HeaderAndSamplesReadBack) {
  const Signal signal{0.0f, 1.0f, -1.0f, 0.5f, 1.5f, -2.0f};
  const std::vector<std::uint8_t> bytes = encodeWav(signal, 44100);

  // Fatal on a mismatch, since the reads below index the buffer unchecked. Six samples make 44 +
  // 12 = 56 bytes.
  ASSERT_EQ(bytes.size(), 44u + 2 * signal.size());
  EXPECT_EQ(readTag(bytes, 0), "RIFF");
  // The RIFF size leaves out its own tag and size field, 8 bytes in all: 56 - 8 = 48.
  EXPECT_EQ(readU32(bytes, 4), bytes.size() - 8);
  EXPECT_EQ(readTag(bytes, 8), "WAVE");
  EXPECT_EQ(readTag(bytes, 12), "fmt ");
  EXPECT_EQ(readU32(bytes, 16), 16u);
  EXPECT_EQ(readU16(bytes, 20), 1u);  // integer PCM
  EXPECT_EQ(readU16(bytes, 22), 1u);  // mono
  EXPECT_EQ(readU32(bytes, 24), 44100u);
  // Bytes per second: 44100 frames of one 2-byte sample.
  EXPECT_EQ(readU32(bytes, 28), 88200u);
  EXPECT_EQ(readU16(bytes, 32), 2u);
  EXPECT_EQ(readU16(bytes, 34), 16u);
  EXPECT_EQ(readTag(bytes, 36), "data");
  EXPECT_EQ(readU32(bytes, 40), 2 * signal.size());

  // Out-of-range samples are clamped, never wrapped round.
  const std::int16_t expected[] = {0, 32767, -32767, 16384, 32767, -32767};
  for (std::size_t i = 0; i < signal.size(); ++i) {
    // The cast restores the sign, so 32769 reads as -32767. Full scale is 32767 both ways, which
    // keeps -1.0 the mirror of 1.0, and 0.5 gives 16383.5, rounded to 16384.
    EXPECT_EQ(static_cast<std::int16_t>(readU16(bytes, 44 + 2 * i)), expected[i]) << "sample " << i;
  }
}

TEST(WavWriter, WritesTheFileAndNamesAPathItCannotWrite) {
  const std::filesystem::path dir =
      std::filesystem::path(testing::TempDir()) / ("fv_wav_writer_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const Signal signal(100, 0.25f);
  writeWav(dir / "a.wav", signal);
  EXPECT_EQ(std::filesystem::file_size(dir / "a.wav"), encodeWav(signal).size());

  const std::filesystem::path missing = dir / "no_such_folder" / "b.wav";
  try {
    writeWav(missing, signal);
    FAIL() << "writing into a missing folder should throw";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find(missing.string()), std::string::npos) << error.what();
  }
  std::filesystem::remove_all(dir);
}

TEST(Curve, InterpolatesBetweenPointsAndHoldsAtTheEnds) {
  // Two points share the time 1.5, which makes a jump from 300 to 50. At 1.0 the value is halfway
  // from 100 to 300, and at 1.75 halfway from 50 to 0. Equal times are allowed, but times that run
  // backwards throw.
  const Curve curve{{0.5, 100.0}, {1.5, 300.0}, {1.5, 50.0}, {2.0, 0.0}};
  const struct {
    double t, value;
  } cases[] = {{0.0, 100.0}, {0.5, 100.0}, {1.0, 200.0}, {1.75, 25.0}, {2.0, 0.0}, {9.0, 0.0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(curve.at(c.t), c.value) << "at " << c.t;
  EXPECT_DOUBLE_EQ(Curve(7.0).at(3.0), 7.0);
  EXPECT_THROW(Curve({{1.0, 0.0}, {0.5, 1.0}}), std::invalid_argument);
}

// How much of a steady sine at `hz` comes through the filter, as an amplitude ratio.
double gainAt(FilterKind kind, double cutoff, double q, double hz) {
  const Signal in = tone(Wave::Sine, hz, 0.5);
  const Signal out = filter(in, kind, cutoff, q);
  // Skip the filter's settling at the start.
  const Signal settledIn(in.begin() + 4410, in.end());
  // Both signals lose the same first 4410 samples, 0.1 s, so the ratio compares equal stretches.
  // At 100 Hz the remaining 0.4 s still holds 40 cycles.
  const Signal settledOut(out.begin() + 4410, out.end());
  return rmsOf(settledOut) / rmsOf(settledIn);
}

TEST(Biquad, PassesAndStopsWhereItsShapeSays) {
  const struct {
    FilterKind kind;
    double cutoff, q, hz, lo, hi;
  } cases[] = {
      {FilterKind::LowPass, 1000.0, 0.7071, 100.0, 0.98, 1.01},
      {FilterKind::LowPass, 1000.0, 0.7071, 1000.0, 0.69, 0.72},  // -3 dB at the cutoff
      {FilterKind::LowPass, 1000.0, 0.7071, 8000.0, 0.0, 0.03},
      {FilterKind::HighPass, 1000.0, 0.7071, 100.0, 0.0, 0.02},
      {FilterKind::HighPass, 1000.0, 0.7071, 8000.0, 0.98, 1.01},
      {FilterKind::BandPass, 2000.0, 5.0, 2000.0, 0.97, 1.01},  // unit gain at the centre
      {FilterKind::BandPass, 2000.0, 5.0, 500.0, 0.0, 0.06},
      {FilterKind::BandPass, 2000.0, 5.0, 8000.0, 0.0, 0.06},
  };
  // The limits follow from the filter slopes. A second-order low-pass falls with the square of
  // frequency, so 8000 Hz over a 1000 Hz cutoff leaves about 1/64, or 0.016, under the limit of
  // 0.03.
  for (const auto& c : cases) {
    const double gain = gainAt(c.kind, c.cutoff, c.q, c.hz);
    EXPECT_GE(gain, c.lo) << "kind " << static_cast<int>(c.kind) << " at " << c.hz << " Hz";
    EXPECT_LE(gain, c.hi) << "kind " << static_cast<int>(c.kind) << " at " << c.hz << " Hz";
  }
}

TEST(Mixer, LoopMixWrapsPastTheEndAndPlainMixGrows) {
  const Signal ones(4, 1.0f);
  Signal loop(10, 0.0f);
  // Starts are given in seconds, so this one lands on sample 8. Four samples then fill 8 and 9 and
  // wrap to 0 and 1, and the loop keeps its length.
  mixIntoLoop(loop, ones, 8.0 / kSampleRate, 0.5);
  EXPECT_EQ(loop, (Signal{0.5f, 0.5f, 0, 0, 0, 0, 0, 0, 0.5f, 0.5f}));

  Signal grown(2, 1.0f);
  // Starting at sample 1, the mix adds 2 to the existing 1 and extends the signal to 1 + 4 = 5
  // samples.
  mixInto(grown, ones, 1.0 / kSampleRate, 2.0);
  EXPECT_EQ(grown, (Signal{1.0f, 3.0f, 2.0f, 2.0f, 2.0f}));
}

TEST(Oscillator, ToneHasItsPitch) {
  // A 441 Hz sine rises through zero once per 100 samples.
  const Signal s = tone(Wave::Sine, 441.0, 1.0);
  int upward = 0;
  // Requiring below zero and then at or above it counts a crossing once even when a sample is
  // exactly zero. A rise at the very first sample has no predecessor and is not counted, hence the
  // tolerance of 1.
  for (std::size_t i = 1; i < s.size(); ++i) upward += (s[i - 1] < 0.0f && s[i] >= 0.0f);
  EXPECT_NEAR(upward, 441, 1);
  EXPECT_EQ(s.size(), 44100u);
}

}  // namespace
}  // namespace fv::soundgen
