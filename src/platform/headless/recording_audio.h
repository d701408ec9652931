#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/services.h"

namespace fv::headless {

// Sound for headless runs and tests: nothing plays, every call is recorded in order, and the
// loops and the pause state are tracked as a mixer would have them.
class RecordingAudio : public AudioOut {
 public:
  // One recorded call.
  struct Call {
    enum class Kind { OneShot, StartLoop, StopLoop, Pause, Resume };
    Kind kind = Kind::OneShot;
    int loopId = 0;    // StartLoop and StopLoop
    std::string clip;  // OneShot and StartLoop
    friend bool operator==(const Call&, const Call&) = default;
  };

  void playOneShot(const std::string& clip) override;
  void startLoop(int loopId, const std::string& clip) override;
  void stopLoop(int loopId) override;
  void setPaused(bool paused) override;

  const std::vector<Call>& calls() const { return calls_; }
  // The one-shot clips in the order they were played, including those played while paused.
  std::vector<std::string> oneShots() const;
  // Loop id to the clip it plays now.
  const std::map<int, std::string>& loops() const { return loops_; }
  bool paused() const { return paused_; }
  // Forgets the calls, keeping the loops and the pause state.
  void clearCalls() { calls_.clear(); }

 private:
  std::vector<Call> calls_;
  std::map<int, std::string> loops_;
  bool paused_ = false;
};

}  // namespace fv::headless
