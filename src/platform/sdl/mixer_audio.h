#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/log.h"
#include "engine/services.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace fv::sdl {

// Sound through SDL2_mixer: one-shot clips on free channels over whatever plays, and each loop
// on a channel of its own, kept apart from the one-shots. Clips are files in the sounds folder
// (e.g. "click.wav"), loaded on first use and kept. A long loop (a tune) streams from its file
// as the mixer's music instead, so that it never sits decoded in memory; one at a time.
class MixerAudio : public AudioOut {
 public:
  // Opens the audio device; null with `error` (also logged, one line) when there is none.
  static std::unique_ptr<MixerAudio> open(std::filesystem::path soundsDir, Log& log,
                                          std::string& error);
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  void playOneShot(const std::string& clip) override;
  // Starting the clip a loop already plays changes nothing; another clip replaces it.
  void startLoop(int loopId, const std::string& clip) override;
  void stopLoop(int loopId) override;
  // While paused, loops keep their place and new one-shots are dropped.
  void setPaused(bool paused) override;

  // Frees the decoded clips not named here (a scene that will not play them is running),
  // except those playing now. Named clips are decoded when first played.
  void keepOnly(const std::set<std::string>& clips);
  // How many clips are decoded.
  std::size_t decodedClips() const { return chunks_.size(); }

  bool paused() const { return paused_; }
  // The mixer channel a loop plays on, or -1 (none, or it streams).
  int loopChannel(int loopId) const;
  // Whether a loop streams from its file.
  bool streaming(int loopId) const;

 private:
  MixerAudio(std::filesystem::path soundsDir, Log& log);
  // The loaded clip, or null (logged once per clip) when it cannot be loaded.
  Mix_Chunk* chunk(const std::string& clip);
  // Whether this loop's clip should stream: a long file, while no other loop streams.
  bool shouldStream(int loopId, const std::string& clip) const;
  // Starts a loop streaming; false (logged once per clip) when the file cannot be streamed.
  bool startStream(int loopId, const std::string& clip);

  std::filesystem::path dir_;
  Log& log_;
  std::map<std::string, Mix_Chunk*> chunks_;
  std::set<std::string> failed_;
  // Loop id to its reserved channel and clip.
  struct Loop {
    int channel = -1;
    std::string clip;
    Mix_Music* music = nullptr;  // when it streams
  };
  // Whether the loop still sounds (or holds its place while paused).
  static bool playing(const Loop& loop);
  // Silences a loop and lets its stream go.
  static void halt(Loop& loop);
  std::map<int, Loop> loops_;
  bool paused_ = false;
};

}  // namespace fv::sdl
