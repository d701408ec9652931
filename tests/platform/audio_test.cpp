/*
 * Checks two audio back ends through the same calls for one-shots, loops and pausing: one that
 * only records what it is asked, and one that plays through SDL_mixer. The recorder is compared
 * with an exact list of calls. The mixer is opened on a temporary folder of generated WAV tones,
 * and its state is then read both from its own queries and straight from SDL_mixer's global
 * channels and music stream. As that mixer state is shared by the whole process, the totals count
 * everything playing, so each test starts from a freshly opened mixer.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/headless/recording_audio.h"
#include "platform/sdl/mixer_audio.h"
#include "platform/test_support.h"

namespace fv {
namespace {

using Call = headless::RecordingAudio::Call;
using Kind = Call::Kind;

TEST(RecordingAudio, RecordsEveryCallAndTracksLoopsAndPause) {
  headless::RecordingAudio audio;
  audio.playOneShot("click.wav");
  audio.startLoop(1, "tune.ogg");
  audio.setPaused(true);
  audio.playOneShot("door.wav");
  audio.startLoop(2, "wind.wav");
  audio.stopLoop(1);
  audio.stopLoop(7);
  audio.setPaused(false);

  // Calls without a loop id carry 0. The one-shot made during the pause and the stop of loop 7,
  // which was never started, are recorded like the others.
  const std::vector<Call> want{
      {Kind::OneShot, 0, "click.wav"},
      {Kind::StartLoop, 1, "tune.ogg"},
      {Kind::Pause, 0, ""},
      {Kind::OneShot, 0, "door.wav"},
      {Kind::StartLoop, 2, "wind.wav"},
      {Kind::StopLoop, 1, ""},
      {Kind::StopLoop, 7, ""},
      {Kind::Resume, 0, ""},
  };
  EXPECT_EQ(audio.calls(), want);
  EXPECT_EQ(audio.oneShots(), (std::vector<std::string>{"click.wav", "door.wav"}));
  EXPECT_EQ(audio.loops(), (std::map<int, std::string>{{2, "wind.wav"}}));
  EXPECT_FALSE(audio.paused());

  audio.clearCalls();
  EXPECT_TRUE(audio.calls().empty());
  // Clearing the record does not stop loops: loop 2 is still running.
  EXPECT_EQ(audio.loops().size(), 1u);
}

// A mono 16-bit PCM WAV file of a quiet tone, `seconds` long.
std::string toneWav(double seconds) {
  const std::uint32_t rate = 22050;
  // Three seconds give 66150 samples, or 132300 bytes of sound data.
  const auto samples = static_cast<std::uint32_t>(seconds * rate);
  std::string out;
  // WAV numbers are little-endian, so the low byte goes out first whatever the host's byte order.
  const auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  const auto u16 = [&](std::uint16_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>(v >> 8);
  };
  out += "RIFF";
  // The RIFF size leaves out its own eight-byte header: 4 bytes for "WAVE", 24 for the format
  // chunk and 8 for the data chunk's header make 36, plus two bytes a sample.
  u32(36 + samples * 2);
  out += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out += "data";
  u32(samples * 2);
  for (std::uint32_t i = 0; i < samples; ++i) {
    // Going through the signed type keeps the bit pattern of negative samples.
    u16(static_cast<std::uint16_t>(
        static_cast<std::int16_t>(2000 * std::sin(2 * 3.14159265 * 440 * i / rate))));
  }
  return out;
}

// The mixer on SDL's dummy audio driver, with a sounds folder of two clips.
class MixerAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Three seconds keep a clip sounding while a test counts channels.
    sounds_.write("click.wav", toneWav(3));
    sounds_.write("tune.wav", toneWav(3));
    std::string error;
    audio_ = sdl::MixerAudio::open(sounds_.path(), log_, error);
    ASSERT_NE(audio_, nullptr) << error;
  }

  // Declared first so that the driver is chosen before SetUp opens the mixer. Members are
  // destroyed in reverse, so the mixer goes before the log, folder and driver setting it was
  // opened with.
  test::ScopedEnv driver_{"SDL_AUDIODRIVER", "dummy"};
  test::TempDir sounds_;
  Log log_;
  std::unique_ptr<sdl::MixerAudio> audio_;
};

TEST_F(MixerAudioTest, OneShotsPlayOverEachOtherAwayFromTheLoops) {
  audio_->startLoop(1, "tune.wav");
  const int loop = audio_->loopChannel(1);
  ASSERT_GE(loop, 0);
  audio_->playOneShot("click.wav");
  audio_->playOneShot("click.wav");
  // Channel -1 asks for the number of playing channels: one loop and two one-shots.
  EXPECT_EQ(Mix_Playing(-1), 3);
  EXPECT_TRUE(Mix_Playing(loop));
}

TEST_F(MixerAudioTest, LoopsStartOncePerIdAndStop) {
  audio_->startLoop(1, "tune.wav");
  const int first = audio_->loopChannel(1);
  audio_->startLoop(1, "tune.wav");
  EXPECT_EQ(audio_->loopChannel(1), first);
  EXPECT_EQ(Mix_Playing(-1), 1);

  audio_->startLoop(2, "click.wav");
  const int second = audio_->loopChannel(2);
  ASSERT_GE(second, 0);
  EXPECT_NE(second, first);
  EXPECT_EQ(Mix_Playing(-1), 2);

  audio_->stopLoop(1);
  EXPECT_EQ(audio_->loopChannel(1), -1);
  EXPECT_FALSE(Mix_Playing(first));
  EXPECT_TRUE(Mix_Playing(second));
  audio_->stopLoop(1);  // stopping again is harmless
}

TEST_F(MixerAudioTest, PausingHoldsLoopsAndDropsOneShots) {
  audio_->startLoop(1, "tune.wav");
  const int loop = audio_->loopChannel(1);
  audio_->setPaused(true);
  EXPECT_TRUE(Mix_Paused(loop));
  audio_->playOneShot("click.wav");
  // SDL_mixer counts paused channels as playing, so the 1 is the held loop; a one-shot let through
  // would make it 2.
  EXPECT_EQ(Mix_Playing(-1), 1);
  audio_->startLoop(2, "click.wav");
  EXPECT_TRUE(Mix_Paused(audio_->loopChannel(2)));

  audio_->setPaused(false);
  EXPECT_FALSE(Mix_Paused(loop));
  EXPECT_FALSE(Mix_Paused(audio_->loopChannel(2)));
}

TEST_F(MixerAudioTest, AMissingClipIsLoggedOnceAndPlaysNothing) {
  const std::size_t before = log_.size();
  audio_->playOneShot("nothere.wav");
  audio_->playOneShot("nothere.wav");
  audio_->startLoop(3, "nothere.wav");
  audio_->playOneShot("../click.wav");
  EXPECT_EQ(Mix_Playing(-1), 0);
  EXPECT_EQ(audio_->loopChannel(3), -1);
  // Four requests name two missing clips, and each name is logged once.
  EXPECT_EQ(log_.size() - before, 2u);
  EXPECT_EQ(test::linesContaining(log_, "nothere.wav"), 1);
  EXPECT_EQ(test::linesContaining(log_, "../click.wav"), 1);
}

TEST_F(MixerAudioTest, ClipsAreDecodedOnFirstUseAndLetGoWhenTheSceneHasNoUseForThem) {
  EXPECT_EQ(audio_->decodedClips(), 0u);
  audio_->startLoop(1, "tune.wav");
  audio_->playOneShot("click.wav");
  // This ends the one-shot, leaving its clip decoded but idle. It halts loop 1 too, hence the new
  // start below.
  Mix_HaltChannel(-1);
  audio_->startLoop(1, "tune.wav");  // a loop plays on
  EXPECT_EQ(audio_->decodedClips(), 2u);
  audio_->keepOnly({});
  // The running loop keeps tune.wav although the list is empty.
  EXPECT_EQ(audio_->decodedClips(), 1u);
  audio_->stopLoop(1);
  audio_->keepOnly({"click.wav"});
  // Naming a clip to keep does not decode it.
  EXPECT_EQ(audio_->decodedClips(), 0u);
  audio_->playOneShot("click.wav");
  EXPECT_EQ(Mix_Playing(-1), 1);
  EXPECT_EQ(audio_->decodedClips(), 1u);
}

TEST_F(MixerAudioTest, ALongLoopStreamsFromItsFileOneAtATimeAndPausesAndStopsLikeAnyLoop) {
  sounds_.write("long.wav", toneWav(30));  // 1.3 MB
  audio_->startLoop(1, "long.wav");
  EXPECT_TRUE(audio_->streaming(1));
  // SDL_mixer has a single music stream apart from its channels, so a streamed loop has no channel
  // number.
  EXPECT_EQ(audio_->loopChannel(1), -1);
  EXPECT_EQ(audio_->decodedClips(), 0u);
  EXPECT_TRUE(Mix_PlayingMusic());

  // A second long loop while one streams is decoded onto a channel; short clips always are.
  audio_->startLoop(2, "long.wav");
  EXPECT_FALSE(audio_->streaming(2));
  EXPECT_GE(audio_->loopChannel(2), 0);
  EXPECT_EQ(audio_->decodedClips(), 1u);

  audio_->setPaused(true);
  EXPECT_TRUE(Mix_PausedMusic());
  audio_->setPaused(false);
  EXPECT_FALSE(Mix_PausedMusic());

  // Another clip on the streaming loop replaces the stream, and a long one can stream again.
  audio_->startLoop(1, "tune.wav");
  EXPECT_FALSE(audio_->streaming(1));
  EXPECT_FALSE(Mix_PlayingMusic());
  EXPECT_GE(audio_->loopChannel(1), 0);
  EXPECT_NE(audio_->loopChannel(1), audio_->loopChannel(2));
  audio_->stopLoop(2);
  // Loop 2 had to be stopped first, since starting the same clip on a running loop leaves it where
  // it is.
  audio_->startLoop(2, "long.wav");
  EXPECT_TRUE(audio_->streaming(2));
  audio_->stopLoop(2);
  EXPECT_FALSE(Mix_PlayingMusic());
  EXPECT_FALSE(audio_->streaming(2));
  EXPECT_GE(audio_->loopChannel(1), 0);
}

TEST(MixerAudioOpen, FailsWithOneLineWhenThereIsNoDeviceOrNoFolder) {
  test::TempDir sounds;
  {
    // The block ends this override before the second open, which is to fail over its folder
    // instead.
    test::ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
    Log log;
    std::string error;
    EXPECT_EQ(sdl::MixerAudio::open(sounds.path(), log, error), nullptr);
    EXPECT_NE(error.find("no audio device"), std::string::npos) << error;
    EXPECT_EQ(log.lines(), std::vector<std::string>{error});
  }
  {
    Log log;
    std::string error;
    EXPECT_EQ(sdl::MixerAudio::open(sounds.path() / "nothere", log, error), nullptr);
    EXPECT_NE(error.find("nothere"), std::string::npos) << error;
    EXPECT_EQ(log.size(), 1u);
  }
}

}  // namespace
}  // namespace fv
