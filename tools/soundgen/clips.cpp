#include "soundgen/clips.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace fv::soundgen {

namespace {

using enum FilterKind;

// Every effect ends the same way: rumble and DC taken out, cut to its length with a fade so
// that it ends at zero, and set to its level.
Signal finish(Signal s, double seconds, double fadeSeconds, double peakDb) {
  s.resize(samplesFor(seconds), 0.0f);
  s = filter(s, HighPass, 30.0);
  removeDc(s);
  fadeIn(s, 0.0005);
  fadeOut(s, fadeSeconds);
  normalize(s, peakDb);
  return s;
}

// A hard tap: a short burst of noise rung through one resonance.
Signal tick(Rng& rng, double hz, double q, double decaySeconds) {
  Signal s = whiteNoise(decaySeconds * 8.0, rng);
  applyDecay(s, 0.0002, decaySeconds);
  return filter(s, BandPass, hz, q);
}

// A dull blow: a sine that drops in pitch as it dies, like a body hitting a frame.
Signal thump(double fromHz, double toHz, double decaySeconds) {
  Signal s = tone(Wave::Sine, Curve{{0.0, fromHz}, {decaySeconds * 2.0, toHz}}, decaySeconds * 7.0);
  applyDecay(s, 0.0015, decaySeconds);
  return s;
}

// Small metal parts struck: the inharmonic modes of a little bar, nudged at random so that no
// two hits ring quite alike.
Signal metalHit(Rng& rng, double baseHz, double decaySeconds) {
  constexpr std::array<double, 4> kRatios{1.0, 2.76, 5.40, 8.93};
  std::vector<Mode> modes;
  for (std::size_t k = 0; k < kRatios.size(); ++k) {
    // Small parts ring no higher than this; above it a hit only sounds harsh.
    if (baseHz * kRatios[k] > 12000.0) break;
    const double spread = rng.range(0.97, 1.03);
    modes.push_back({baseHz * kRatios[k] * spread, 1.0 / static_cast<double>(k + 1),
                     decaySeconds / (1.0 + 0.6 * static_cast<double>(k))});
  }
  return strike(modes, decaySeconds * 7.0);
}

// A small bell: a bright fundamental with a few soft overtones.
Signal bell(double hz, double decaySeconds) {
  return strike({{hz, 1.0, decaySeconds},
                 {hz * 2.0, 0.35, decaySeconds * 0.5},
                 {hz * 3.0, 0.15, decaySeconds * 0.3},
                 {hz * 4.16, 0.08, decaySeconds * 0.2}},
                decaySeconds * 6.0);
}

// One bubble in water: a sine that rises in pitch while it dies away within milliseconds.
// `chirp` sets how far it rises.
Signal bubble(double hz, double chirp) {
  const double damping = 0.13 * hz + 0.0072 * std::pow(hz, 1.5);
  const double seconds = 5.0 / damping;
  Signal s = tone(Wave::Sine, Curve{{0.0, hz}, {seconds, hz * (1.0 + chirp * 5.0)}}, seconds);
  applyDecay(s, 0.0004, 1.0 / damping);
  return s;
}

// Noise chopped into grains of `minGrain` to `maxGrain` seconds, each of a random loudness; a
// higher `power` makes more of them quiet. The texture of crunching and crinkling.
Signal grainyNoise(double seconds, double minGrain, double maxGrain, double power, Rng& rng) {
  Signal s = whiteNoise(seconds, rng);
  std::size_t i = 0;
  while (i < s.size()) {
    const std::size_t length = std::max<std::size_t>(samplesFor(rng.range(minGrain, maxGrain)), 1);
    const double gain = std::pow(rng.uniform(), power);
    for (std::size_t j = i; j < std::min(i + length, s.size()); ++j) {
      s[j] = static_cast<float>(s[j] * gain);
    }
    i += length;
  }
  return s;
}

// Stick-slip friction, as in a hinge or a floorboard: pulses at a rate that follows `rateHz`,
// loudness `gain`, rung through the resonances of wood.
Signal creak(const Curve& rateHz, const Curve& gain, double seconds, Rng& rng) {
  Signal pulses(samplesFor(seconds), 0.0f);
  double t = 0.0;
  while (samplesFor(t) < pulses.size()) {
    pulses[samplesFor(t)] = static_cast<float>(gain.at(t) * rng.range(0.6, 1.0));
    t += 1.0 / (rateHz.at(t) * rng.range(0.92, 1.08));
  }
  struct Resonance {
    double hz, gain, q;
  };
  constexpr std::array<Resonance, 4> kWood{
      {{540.0, 1.0, 18.0}, {1180.0, 0.8, 22.0}, {2350.0, 0.5, 18.0}, {3900.0, 0.25, 14.0}}};
  Signal out(pulses.size(), 0.0f);
  for (const Resonance& wood : kWood) {
    mixInto(out, filter(pulses, BandPass, wood.hz, wood.q), 0.0, wood.gain);
  }
  out = filter(out, LowPass, 5000.0);
  normalize(out, 0.0);
  return out;
}

// A rattle of a handle against its latch: a few metal hits close together over a body knock.
void rattle(Signal& out, double at, double gain, Rng& rng) {
  mixInto(out, thump(150.0, 105.0, 0.02), at, 0.45 * gain);
  const int hits = 3 + static_cast<int>(rng.uniform() * 2.0);
  double t = at;
  for (int i = 0; i < hits; ++i) {
    const double hitGain = gain * rng.range(0.5, 1.0);
    mixInto(out, metalHit(rng, 1350.0 * rng.range(0.95, 1.05), rng.range(0.008, 0.02)), t,
            0.5 * hitGain);
    mixInto(out, tick(rng, 3300.0, 2.0, 0.002), t, 1.5 * hitGain);
    t += rng.range(0.014, 0.032);
  }
}

Signal makeLocked() {
  Rng rng(101);
  Signal out;
  rattle(out, 0.0, 1.0, rng);
  rattle(out, 0.19, 0.9, rng);
  rattle(out, 0.40, 0.75, rng);
  return finish(reverb(out, 0.3, 0.1), 0.75, 0.12, -3.0);
}

Signal makeClick() {
  Rng rng(102);
  Signal out = tick(rng, 3600.0, 1.5, 0.0012);
  mixInto(out, strike({{2300.0, 0.5, 0.005}, {4700.0, 0.25, 0.0025}}, 0.05), 0.0);
  return finish(out, 0.12, 0.03, -6.0);
}

Signal makeItem() {
  Signal out;
  // E6, G6 and C7, rising: a bright little "found it".
  mixInto(out, bell(1318.5, 0.22), 0.0, 0.7);
  mixInto(out, bell(1568.0, 0.25), 0.085, 0.75);
  mixInto(out, bell(2093.0, 0.4), 0.17, 1.0);
  return finish(reverb(out, 0.5, 0.25), 1.2, 0.25, -3.0);
}

Signal makeUnlock() {
  Rng rng(104);
  Signal out;
  mixInto(out, tick(rng, 1700.0, 4.0, 0.006), 0.0, 0.9);
  mixInto(out, thump(190.0, 120.0, 0.03), 0.0, 0.7);
  mixInto(out, strike({{900.0, 0.3, 0.02}, {2250.0, 0.15, 0.01}}, 0.15), 0.0);
  mixInto(out, tick(rng, 2500.0, 4.0, 0.004), 0.045, 0.6);
  mixInto(out, thump(230.0, 150.0, 0.015), 0.045, 0.3);
  // The freed bolt rings like a little bell.
  mixInto(out, strike({{2093.0, 1.0, 0.28}, {5776.0, 0.3, 0.1}, {11300.0, 0.08, 0.04}}, 0.8), 0.11,
          0.35);
  return finish(reverb(out, 0.3, 0.12), 0.85, 0.15, -3.0);
}

Signal makeDoor() {
  Rng rng(105);
  Signal out;
  const Signal hinge =
      creak(Curve{{0.0, 35.0}, {0.15, 110.0}, {0.45, 190.0}, {0.7, 150.0}, {0.9, 70.0}},
            Curve{{0.0, 0.0}, {0.08, 0.8}, {0.4, 1.0}, {0.8, 0.8}, {0.9, 0.0}}, 0.9, rng);
  mixInto(out, hinge, 0.03, 1.0);
  // The door swings to and settles against the wall with a soft wooden thud.
  mixInto(out, thump(85.0, 55.0, 0.07), 1.0, 0.8);
  Signal body = pinkNoise(0.3, rng);
  applyDecay(body, 0.003, 0.04);
  mixInto(out, filter(body, LowPass, 350.0), 1.0, 0.6);
  mixInto(out, tick(rng, 480.0, 4.0, 0.01), 1.0, 0.2);
  return finish(reverb(out, 0.4, 0.15), 1.4, 0.15, -3.0);
}

Signal makeSlide() {
  Rng rng(106);
  constexpr double kSeconds = 0.55;
  Signal out = filter(pinkNoise(kSeconds, rng), BandPass, Curve{{0.0, 500.0}, {0.45, 1800.0}}, 2.0);
  mixInto(out, filter(grainyNoise(kSeconds, 0.002, 0.006, 1.0, rng), BandPass, 3000.0, 1.0), 0.0,
          0.15);
  mixInto(out, filter(grainyNoise(kSeconds, 0.004, 0.012, 1.0, rng), LowPass, 400.0), 0.0, 0.25);
  applyEnvelope(out, Curve{{0.0, 0.0}, {0.05, 0.8}, {0.4, 1.0}, {0.45, 0.4}, {0.55, 0.0}});
  // The drawer meets its stop.
  mixInto(out, thump(160.0, 110.0, 0.03), 0.44, 0.5);
  mixInto(out, tick(rng, 900.0, 3.0, 0.01), 0.44, 0.4);
  return finish(out, 0.6, 0.08, -4.0);
}

Signal makeAcc() {
  Rng rng(107);
  Signal out = thump(210.0, 130.0, 0.025);
  mixInto(out, tick(rng, 2000.0, 3.0, 0.003), 0.0, 1.2);
  mixInto(out, strike({{640.0, 0.4, 0.03}, {1530.0, 0.25, 0.015}}, 0.2), 0.0, 0.8);
  mixInto(out, tick(rng, 1500.0, 3.0, 0.003), 0.04, 0.7);
  mixInto(out, thump(180.0, 120.0, 0.015), 0.04, 0.35);
  return finish(out, 0.3, 0.06, -3.0);
}

Signal makePaper() {
  Rng rng(108);
  constexpr double kSeconds = 0.65;
  Signal out = filter(crackle(kSeconds, 900.0, rng), HighPass, 2500.0);
  mixInto(out, filter(grainyNoise(kSeconds, 0.003, 0.015, 1.5, rng), BandPass, 4500.0, 0.8), 0.0,
          0.6);
  mixInto(out, filter(pinkNoise(kSeconds, rng), BandPass, 1500.0, 0.5), 0.0, 0.3);
  // Three movements of the hand.
  applyEnvelope(out, Curve{{0.0, 0.0},
                           {0.05, 1.0},
                           {0.15, 0.15},
                           {0.25, 0.9},
                           {0.38, 0.1},
                           {0.48, 0.7},
                           {0.65, 0.0}});
  return finish(out, kSeconds, 0.08, -5.0);
}

Signal makeCabi() {
  Rng rng(109);
  Signal out;
  // A knock of the wooden door against the frame ...
  mixInto(out, tick(rng, 240.0, 5.0, 0.015), 0.0, 1.0);
  mixInto(out, tick(rng, 560.0, 7.0, 0.012), 0.0, 0.7);
  mixInto(out, tick(rng, 1250.0, 6.0, 0.006), 0.0, 0.4);
  mixInto(out, thump(130.0, 95.0, 0.03), 0.0, 0.25);
  // ... then it swings open through the air, its hinge grumbling.
  Signal swing =
      filter(pinkNoise(0.5, rng), BandPass, Curve{{0.0, 350.0}, {0.25, 900.0}, {0.5, 500.0}}, 1.5);
  applyEnvelope(swing, Curve{{0.0, 0.0}, {0.15, 1.0}, {0.5, 0.0}});
  mixInto(out, swing, 0.06, 0.35);
  mixInto(
      out,
      creak(Curve{{0.0, 55.0}, {0.3, 80.0}}, Curve{{0.0, 0.0}, {0.1, 1.0}, {0.35, 0.0}}, 0.35, rng),
      0.1, 0.12);
  return finish(reverb(out, 0.3, 0.1), 0.75, 0.12, -3.0);
}

Signal makeTap() {
  Rng rng(110);
  Signal out;
  // The handle squeaks as it turns ...
  Signal squeak =
      tone(Wave::Saw,
           Curve{{0.0, 820.0}, {0.03, 900.0}, {0.05, 870.0}, {0.1, 1050.0}, {0.16, 1150.0}}, 0.16);
  squeak = filter(squeak, BandPass, 2400.0, 3.0);
  applyEnvelope(squeak, Curve{{0.0, 0.0}, {0.01, 1.0}, {0.12, 0.8}, {0.16, 0.0}});
  mixInto(out, squeak, 0.0, 1.0);
  // ... then the water runs: a hiss of the stream and a froth of small bubbles.
  constexpr double kStart = 0.14;
  constexpr double kRun = 1.3;
  Signal stream = filter(filter(whiteNoise(kRun, rng), BandPass, 1800.0, 0.6), LowPass, 6000.0);
  mixInto(stream, filter(pinkNoise(kRun, rng), LowPass, 900.0), 0.0, 0.8);
  for (double t = 0.0; t < kRun; t += rng.range(0.001, 0.006)) {
    mixInto(stream, bubble(rng.range(900.0, 3200.0), 0.1), t, rng.range(0.1, 0.4));
  }
  applyEnvelope(stream, Curve{{0.0, 0.0}, {0.08, 1.0}, {0.95, 1.0}, {kRun, 0.0}});
  mixInto(out, stream, kStart, 0.5);
  return finish(out, 1.45, 0.1, -3.0);
}

// A crunchy bite: the jaw's knock, then the food breaking in grains of noise, loudest in `band`
// Hz, shaped by `chew`.
Signal bite(Rng& rng, double band, double grainMax, const Curve& chew, double seconds) {
  Signal out =
      filter(grainyNoise(seconds, grainMax / 5.0, grainMax, 2.5, rng), BandPass, band, 0.8);
  mixInto(out, filter(crackle(seconds, 350.0, rng), HighPass, band * 0.8), 0.0, 1.5);
  applyEnvelope(out, chew);
  return out;
}

Signal makeBite1() {
  Rng rng(111);
  // A crisp snap: high and bright, the second crunch close behind the first.
  Signal out =
      bite(rng, 3000.0, 0.004,
           Curve{{0.0, 0.0}, {0.004, 1.0}, {0.05, 0.6}, {0.09, 0.9}, {0.16, 0.3}, {0.3, 0.0}}, 0.3);
  mixInto(out, thump(150.0, 90.0, 0.025), 0.0, 0.5);
  return finish(out, 0.35, 0.05, -3.0);
}

Signal makeBite2() {
  Rng rng(112);
  // A fuller, lower crunch in two chews.
  Signal out = bite(
      rng, 1400.0, 0.008,
      Curve{
          {0.0, 0.0}, {0.006, 1.0}, {0.1, 0.2}, {0.17, 0.15}, {0.19, 0.8}, {0.3, 0.2}, {0.42, 0.0}},
      0.42);
  mixInto(out, thump(110.0, 70.0, 0.035), 0.0, 0.7);
  mixInto(out, thump(100.0, 70.0, 0.03), 0.185, 0.4);
  return finish(out, 0.45, 0.05, -3.0);
}

Signal makeCloth() {
  Rng rng(113);
  constexpr double kSeconds = 0.5;
  Signal out = filter(pinkNoise(kSeconds, rng), BandPass,
                      Curve{{0.0, 300.0}, {0.22, 1100.0}, {0.5, 450.0}}, 1.2);
  mixInto(out, filter(pinkNoise(kSeconds, rng), LowPass, 700.0), 0.0, 0.5);
  mixInto(out, filter(grainyNoise(kSeconds, 0.003, 0.01, 1.0, rng), BandPass, 2000.0, 1.0), 0.0,
          0.12);
  // A smooth rise and fall, like an arm sweeping past.
  std::vector<std::pair<double, double>> swell;
  for (int i = 0; i <= 20; ++i) {
    const double t = kSeconds * i / 20.0;
    const double s = std::sin(std::numbers::pi * std::pow(t / kSeconds, 0.8));
    swell.emplace_back(t, s * s);
  }
  applyEnvelope(out, Curve(std::move(swell)));
  return finish(out, kSeconds, 0.05, -6.0);
}

Signal makeWater() {
  Rng rng(114);
  constexpr double kSeconds = 1.5;
  // The jug fills, so its ring rises as the water pours.
  const Curve fill{{0.0, 380.0}, {kSeconds, 900.0}};
  Signal out =
      filter(pinkNoise(kSeconds, rng), BandPass, Curve{{0.0, 500.0}, {kSeconds, 1300.0}}, 4.0);
  mixInto(out, filter(pinkNoise(kSeconds, rng), LowPass, 1200.0), 0.0, 0.4);
  // The stream wobbles as it glugs.
  std::vector<std::pair<double, double>> wobble;
  for (double t = 0.0; t < kSeconds; t += rng.range(0.04, 0.08)) {
    wobble.emplace_back(t, rng.range(0.5, 1.0));
  }
  applyEnvelope(out, Curve(std::move(wobble)));
  for (double t = 0.0; t < kSeconds; t += rng.range(0.004, 0.025)) {
    mixInto(out, bubble(fill.at(t) * rng.range(0.7, 1.3), 0.2), t, rng.range(0.3, 1.0));
  }
  applyEnvelope(out, Curve{{0.0, 0.0}, {0.04, 1.0}, {1.2, 1.0}, {kSeconds, 0.0}});
  return finish(out, kSeconds, 0.1, -3.0);
}

Signal makeLever() {
  Rng rng(115);
  Signal out;
  // The pawl clicks over the ratchet, quicker as the lever gives ...
  double t = 0.05;
  for (int i = 0; i < 7; ++i) {
    const double gain = rng.range(0.7, 1.0);
    mixInto(out, metalHit(rng, 1900.0 * rng.range(0.97, 1.03), 0.008), t, 0.5 * gain);
    mixInto(out, tick(rng, 4200.0, 4.0, 0.003), t, 0.9 * gain);
    t += 0.09 - 0.003 * i;
  }
  // ... and it lands at the bottom with a heavy clunk.
  constexpr double kClunk = 0.72;
  mixInto(out, thump(120.0, 55.0, 0.09), kClunk, 1.2);
  mixInto(
      out,
      strike({{310.0, 0.6, 0.15}, {790.0, 0.45, 0.09}, {1460.0, 0.3, 0.05}, {2630.0, 0.15, 0.03}},
             0.6),
      kClunk, 0.6);
  Signal knock = whiteNoise(0.1, rng);
  applyDecay(knock, 0.0005, 0.015);
  mixInto(out, filter(knock, LowPass, 1500.0), kClunk, 0.5);
  return finish(reverb(out, 0.5, 0.2), 1.3, 0.2, -3.0);
}

// The winter tune: a music box over a soft pad, a waltz at 84 beats a minute, sixteen bars
// that run round without end.

// One beat in samples; a whole number so that the loop is exactly 48 beats long.
constexpr std::size_t kBeatSamples = 31500;
constexpr int kLoopBeats = 48;

double beats(double count) {
  return count * kBeatSamples / kSampleRate;
}

double midiHz(int note) {
  return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// A music-box tine: a plucked, slightly doubled sine that lower notes let ring longer.
Signal musicBox(int note) {
  const double hz = midiHz(note);
  const double decay = 1.1 * std::sqrt(523.0 / hz);
  Signal s = strike({{hz, 1.0, decay},
                     {hz * 1.0025, 0.35, decay * 0.9},
                     {hz * 2.0, 0.18, decay * 0.35},
                     {hz * 3.0, 0.05, decay * 0.2},
                     {hz * 5.4, 0.04, decay * 0.08}},
                    decay * 4.0);
  fadeIn(s, 0.002);
  fadeOut(s, 0.3);
  return s;
}

// A warm pad voice: three gently detuned saws, filtered dark, swelling in and out.
Signal padVoice(int note, double holdSeconds) {
  const double hz = midiHz(note);
  constexpr Adsr kShape{0.9, 0.6, 0.75, 1.4};
  Signal s;
  constexpr std::array<std::pair<double, double>, 3> kDetune{
      {{-0.004, 0.0}, {0.0, 0.33}, {0.0037, 0.71}}};
  for (const auto& [detune, phase] : kDetune) {
    mixInto(s, tone(Wave::Saw, hz * (1.0 + detune), holdSeconds + kShape.release, phase), 0.0,
            1.0 / 3.0);
  }
  s = filter(s, LowPass, 850.0, 0.6);
  applyAdsr(s, kShape, holdSeconds);
  return s;
}

// A soft plucked bass: a triangle, rounded off.
Signal bassNote(int note) {
  Signal s = tone(Wave::Triangle, midiHz(note), 2.2);
  s = filter(s, LowPass, 450.0);
  applyDecay(s, 0.01, 0.9);
  fadeOut(s, 0.05);
  return s;
}

// A note of the melody: when it is plucked, in beats from the loop's start, and its pitch.
struct Note {
  double beat;
  int midi;
};

// One chord of the accompaniment, held for two bars: its bass root and its pad notes.
struct Chord {
  int bass;
  std::array<int, 4> pad;  // 0 leaves a voice out.
};

Signal makeWinterTune() {
  // C, Am, F, G, C, Em, Dm, G7.
  constexpr std::array<Chord, 8> kChords{{{48, {60, 64, 67, 0}},
                                          {45, {57, 60, 64, 0}},
                                          {41, {53, 57, 60, 0}},
                                          {43, {55, 59, 62, 0}},
                                          {48, {60, 64, 67, 0}},
                                          {40, {55, 59, 64, 0}},
                                          {50, {53, 57, 62, 0}},
                                          {43, {55, 59, 62, 65}}}};
  // The tune's last notes lead back into its first, so that it can go round for ever.
  constexpr Note kMelody[] = {
      {0, 76},  {1, 79},  {2, 84},    {3, 88},  {5, 86},               //
      {6, 84},  {7, 81},  {8, 76},    {9, 81},  {11, 84},              //
      {12, 81}, {13, 77}, {13.5, 79}, {14, 81}, {15, 84},   {17, 81},  //
      {18, 83}, {19, 86}, {20, 91},   {21, 86}, {23, 83},              //
      {24, 88}, {25, 86}, {26, 84},   {27, 79}, {29, 76},              //
      {30, 79}, {31, 83}, {32, 88},   {33, 83}, {35, 79},              //
      {36, 77}, {37, 81}, {38, 86},   {39, 89}, {40.5, 88}, {41, 86},  //
      {42, 86}, {43, 83}, {44, 79},   {45, 77}, {47, 74},              //
  };
  Signal loop(kBeatSamples * kLoopBeats, 0.0f);
  for (const Note& note : kMelody) {
    mixIntoLoop(loop, musicBox(note.midi), beats(note.beat), 0.5);
  }
  for (std::size_t c = 0; c < kChords.size(); ++c) {
    const Chord& chord = kChords[c];
    const double bar = static_cast<double>(c) * 6.0;
    // Pad notes overlap the next chord by their release, which the loop wraps round.
    for (int note : chord.pad) {
      if (note != 0) mixIntoLoop(loop, padVoice(note, beats(6.0)), beats(bar), 0.07);
    }
    // A waltz: the bass on the first beat, the chord plucked softly on the second and third.
    for (int b = 0; b < 2; ++b) {
      const double downbeat = bar + 3.0 * b;
      mixIntoLoop(loop, bassNote(chord.bass), beats(downbeat), 0.3);
      for (int beat = 1; beat <= 2; ++beat) {
        for (int k = 0; k < 3; ++k) {
          mixIntoLoop(loop, musicBox(chord.pad[static_cast<std::size_t>(k)]),
                      beats(downbeat + beat), 0.09);
        }
      }
    }
  }
  loop = processLooped(
      loop, [](const Signal& s) { return filter(reverb(s, 0.85, 0.3), HighPass, 30.0); });
  removeDc(loop);
  normalize(loop, -4.0);
  return loop;
}

}  // namespace

const std::vector<ClipRecipe>& clipRecipes() {
  static const std::vector<ClipRecipe> kRecipes{
      {"locked.wav", makeLocked},  {"click.wav", makeClick}, {"item.wav", makeItem},
      {"unlock.wav", makeUnlock},  {"door.wav", makeDoor},   {"slide.wav", makeSlide},
      {"acc.wav", makeAcc},        {"paper.wav", makePaper}, {"cabi.wav", makeCabi},
      {"tap.wav", makeTap},        {"bite1.wav", makeBite1}, {"bite2.wav", makeBite2},
      {"cloth.wav", makeCloth},    {"water.wav", makeWater}, {"lever.wav", makeLever},
      {kTuneFile, makeWinterTune},
  };
  return kRecipes;
}

std::vector<std::filesystem::path> writeAllClips(const std::filesystem::path& dir) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) {
    throw std::runtime_error("cannot create folder " + dir.string() + ": " + error.message());
  }
  std::vector<std::filesystem::path> written;
  for (const ClipRecipe& recipe : clipRecipes()) {
    const std::filesystem::path path = dir / recipe.file;
    writeWav(path, recipe.make());
    written.push_back(path);
  }
  return written;
}

}  // namespace fv::soundgen
