/*
 * Appends each audio call to a list and mirrors its effect in the loop map and pause flag.
 */
#include "platform/headless/recording_audio.h"

namespace fv::headless {

void RecordingAudio::playOneShot(const std::string& clip) {
  calls_.push_back({Call::Kind::OneShot, 0, clip});
}

void RecordingAudio::startLoop(int loopId, const std::string& clip) {
  calls_.push_back({Call::Kind::StartLoop, loopId, clip});
  // A second start with the same id replaces the clip.
  loops_[loopId] = clip;
}

void RecordingAudio::stopLoop(int loopId) {
  calls_.push_back({Call::Kind::StopLoop, loopId, {}});
  // Stopping an unknown id is still recorded but changes no loop.
  loops_.erase(loopId);
}

void RecordingAudio::setPaused(bool paused) {
  calls_.push_back({paused ? Call::Kind::Pause : Call::Kind::Resume, 0, {}});
  paused_ = paused;
}

std::vector<std::string> RecordingAudio::oneShots() const {
  std::vector<std::string> out;
  for (const Call& call : calls_) {
    if (call.kind == Call::Kind::OneShot) out.push_back(call.clip);
  }
  return out;
}

}  // namespace fv::headless
