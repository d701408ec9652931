/*
 * Plays clips through SDL_mixer, with 8 channels for loops and 24 for one-shots. The open function
 * starts the audio subsystem and the device before an object exists, and the destructor shuts both
 * down. One-shots and short loops take decoded clips from chunk(), which keeps them in chunks_,
 * while a long loop can use the mixer's single music slot. What runs under each loop id is held in
 * loops_, and names in failed_ are not loaded again.
 */
#include "platform/sdl/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <system_error>

#include "platform/sdl/names.h"

namespace fv::sdl {
namespace {

// Channels 0 .. kLoopChannels - 1 are kept for loops; the rest take one-shots.
constexpr int kLoopChannels = 8;
constexpr int kOneShotChannels = 24;
// The channel group of the one-shot channels, to find the oldest when all are busy.
constexpr int kOneShotGroup = 1;
// A loop whose file is larger than this streams: the game's tune is 3 MB decoded, every other
// clip a few kB.
constexpr std::uintmax_t kStreamBytes = 1u << 20;

}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::open(std::filesystem::path soundsDir, Log& log,
                                             std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_directory(soundsDir, ec)) {
    error = "audio: sound folder " + quoteForLog(soundsDir.string()) + " is not a folder";
    log.write(error);
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("audio: no audio device (") + SDL_GetError() + ")";
    log.write(error);
    return nullptr;
  }
  // One channel: every clip of the game is mono, and a clip is decoded into the device's format,
  // so a stereo device would hold each clip twice over.
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 1, 1024) != 0) {
    error = std::string("audio: no audio device (") + Mix_GetError() + ")";
    log.write(error);
    // The device did not open, so the subsystem started above is given back here; no object exists
    // whose destructor could do it.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kLoopChannels + kOneShotChannels);
  // Channels 0 to 7 are left out when SDL_mixer picks a free channel itself, so a one-shot cannot
  // land on a loop's channel. The group then covers 8 to 31.
  Mix_ReserveChannels(kLoopChannels);
  Mix_GroupChannels(kLoopChannels, kLoopChannels + kOneShotChannels - 1, kOneShotGroup);
  const char* driver = SDL_GetCurrentAudioDriver();
  log.write(std::string("audio: mixer open on driver ") + (driver ? driver : "unknown"));
  return std::unique_ptr<MixerAudio>(new MixerAudio(std::move(soundsDir), log));
}

MixerAudio::MixerAudio(std::filesystem::path soundsDir, Log& log)
    : dir_(std::move(soundsDir)), log_(log) {}

// Everything is silenced before the chunks are freed, and the device closes last, because chunks
// and music have to be released while the mixer is still open.
MixerAudio::~MixerAudio() {
  for (auto& [id, loop] : loops_) halt(loop);
  Mix_HaltChannel(-1);
  for (auto& [name, c] : chunks_) Mix_FreeChunk(c);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudio::chunk(const std::string& clip) {
  if (auto it = chunks_.find(clip); it != chunks_.end()) return it->second;
  if (failed_.count(clip)) return nullptr;
  std::string why;
  Mix_Chunk* loaded = nullptr;
  // The name is checked before it is joined to the folder, since an absolute name would replace
  // the folder in the path and ".." would climb out of it.
  if (!nameStaysBelowFolder(clip)) {
    why = "is not a file below the sound folder";
  } else {
    loaded = Mix_LoadWAV((dir_ / clip).string().c_str());
    if (!loaded) why = std::string("cannot be loaded: ") + Mix_GetError();
  }
  if (!loaded) {
    failed_.insert(clip);
    log_.write("audio: clip " + quoteForLog(clip) + " " + why);
    return nullptr;
  }
  chunks_.emplace(clip, loaded);
  return loaded;
}

void MixerAudio::playOneShot(const std::string& clip) {
  if (paused_) return;
  Mix_Chunk* c = chunk(clip);
  if (!c) return;
  // Channel -1 means the first free unreserved one. When all 24 are busy the call fails, and the
  // one-shot that has played longest is cut off for the new clip.
  if (Mix_PlayChannel(-1, c, 0) >= 0) return;
  const int oldest = Mix_GroupOldest(kOneShotGroup);
  if (oldest >= 0) Mix_PlayChannel(oldest, c, 0);
}

bool MixerAudio::playing(const Loop& loop) {
  return loop.music ? Mix_PlayingMusic() != 0 : Mix_Playing(loop.channel) != 0;
}

// The entry stays in loops_; the caller erases or overwrites it.
void MixerAudio::halt(Loop& loop) {
  if (loop.music) {
    Mix_HaltMusic();
    Mix_FreeMusic(loop.music);
    loop.music = nullptr;
  } else if (loop.channel >= 0) {
    Mix_HaltChannel(loop.channel);
  }
}

bool MixerAudio::shouldStream(int loopId, const std::string& clip) const {
  if (failed_.count(clip) || !nameStaysBelowFolder(clip)) return false;
  // The mixer has one music slot. A stream under this same id does not count, because startStream
  // halts it before the new one plays.
  for (const auto& [id, loop] : loops_)
    if (id != loopId && loop.music) return false;
  std::error_code ec;
  const std::uintmax_t bytes = std::filesystem::file_size(dir_ / clip, ec);
  return !ec && bytes > kStreamBytes;
}

bool MixerAudio::startStream(int loopId, const std::string& clip) {
  // The new file is opened before the old loop is halted, so a file that cannot be opened does not
  // end what this id was playing.
  Mix_Music* music = Mix_LoadMUS((dir_ / clip).string().c_str());
  if (!music) {
    failed_.insert(clip);
    log_.write("audio: clip " + quoteForLog(clip) + " cannot be streamed: " + Mix_GetError());
    return false;
  }
  if (auto it = loops_.find(loopId); it != loops_.end()) {
    halt(it->second);
    loops_.erase(it);
  }
  if (Mix_PlayMusic(music, -1) != 0) {
    log_.write("audio: loop " + quoteForLog(clip) + " cannot stream: " + Mix_GetError());
    Mix_FreeMusic(music);
    return false;
  }
  if (paused_) Mix_PauseMusic();
  loops_[loopId] = {-1, clip, music};
  return true;
}

void MixerAudio::startLoop(int loopId, const std::string& clip) {
  auto it = loops_.find(loopId);
  if (it != loops_.end() && it->second.clip == clip && playing(it->second)) return;
  if (shouldStream(loopId, clip) && startStream(loopId, clip)) return;
  Mix_Chunk* c = chunk(clip);
  if (!c) return;
  int channel = -1;
  if (it != loops_.end() && !it->second.music) {
    // A loop that already has a channel keeps it for its new clip, so changing clips works even
    // when all 8 are taken.
    channel = it->second.channel;
    Mix_HaltChannel(channel);
  } else {
    if (it != loops_.end()) {
      halt(it->second);
      loops_.erase(it);
    }
    for (int candidate = 0; candidate < kLoopChannels && channel < 0; ++candidate) {
      bool taken = false;
      // A streaming loop has channel -1 and so takes none. With loops on 0 and 2, the new one gets
      // 1.
      for (const auto& [id, loop] : loops_) taken = taken || loop.channel == candidate;
      if (!taken) channel = candidate;
    }
    if (channel < 0) {
      log_.write("audio: no free loop channel for clip " + quoteForLog(clip) + " (loop " +
                 std::to_string(loopId) + ")");
      return;
    }
  }
  if (Mix_PlayChannel(channel, c, -1) < 0) {
    log_.write("audio: loop " + quoteForLog(clip) + " cannot play: " + Mix_GetError());
    loops_.erase(loopId);
    return;
  }
  // A loop started during a pause is held at its beginning until setPaused(false) resumes it.
  if (paused_) Mix_Pause(channel);
  loops_[loopId] = {channel, clip, nullptr};
}

void MixerAudio::stopLoop(int loopId) {
  auto it = loops_.find(loopId);
  if (it == loops_.end()) return;
  halt(it->second);
  loops_.erase(it);
}

void MixerAudio::setPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (paused) {
    Mix_Pause(-1);
    Mix_PauseMusic();
  } else {
    Mix_Resume(-1);
    Mix_ResumeMusic();
  }
}

void MixerAudio::keepOnly(const std::set<std::string>& clips) {
  for (auto it = chunks_.begin(); it != chunks_.end();) {
    bool playing = false;
    for (int channel = 0; channel < kLoopChannels + kOneShotChannels && !playing; ++channel) {
      // Both tests are needed, since Mix_GetChunk still returns the last clip of a channel that
      // has finished. A paused channel counts as playing, so its clip is kept too.
      playing = Mix_Playing(channel) && Mix_GetChunk(channel) == it->second;
    }
    if (clips.count(it->first) || playing) {
      ++it;
      continue;
    }
    Mix_FreeChunk(it->second);
    it = chunks_.erase(it);
  }
}

int MixerAudio::loopChannel(int loopId) const {
  auto it = loops_.find(loopId);
  return it == loops_.end() ? -1 : it->second.channel;
}

bool MixerAudio::streaming(int loopId) const {
  auto it = loops_.find(loopId);
  return it != loops_.end() && it->second.music;
}

}  // namespace fv::sdl
