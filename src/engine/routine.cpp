#include "engine/routine.h"

#include <algorithm>
#include <utility>

namespace fv {

namespace {
thread_local RoutineScheduler* tCurrent = nullptr;

// A small tolerance so that a wait of 2 s started on a frame boundary ends exactly 120 frames
// of 1/60 s later, whatever the rounding of the sums.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  RoutineScheduler* s = RoutineScheduler::current();
  h.promise().wakeAt = (s ? s->now() : 0.0) + seconds;
}

RoutineScheduler::~RoutineScheduler() {
  stopAll();
}

RoutineScheduler* RoutineScheduler::current() {
  return tCurrent;
}

void RoutineScheduler::run(Entry& e) {
  RoutineScheduler* previous = std::exchange(tCurrent, this);
  e.handle.resume();
  tCurrent = previous;
}

void RoutineScheduler::start(Routine routine, const void* owner) {
  Entry e{routine.release(), owner, nextOrder_++};
  if (!e.handle) return;
  run(e);
  if (e.handle.done()) {
    e.handle.destroy();
    return;
  }
  routines_.push_back(e);
}

void RoutineScheduler::resumeDue() {
  // Routines started while this pass runs wait for the next frame.
  std::vector<std::uint64_t> due;
  for (const Entry& e : routines_)
    if (e.handle.promise().wakeAt <= now() + kTimeEpsilon) due.push_back(e.order);
  for (std::uint64_t order : due) {
    auto it = std::find_if(routines_.begin(), routines_.end(),
                           [&](const Entry& e) { return e.order == order; });
    if (it == routines_.end()) continue;
    Entry e = *it;
    run(e);
    // The resumed routine may have started others, so find it again.
    it = std::find_if(routines_.begin(), routines_.end(),
                      [&](const Entry& x) { return x.order == order; });
    if (e.handle.done()) {
      e.handle.destroy();
      if (it != routines_.end()) routines_.erase(it);
    }
  }
}

void RoutineScheduler::stopAll() {
  auto routines = std::move(routines_);
  routines_.clear();
  for (Entry& e : routines) e.handle.destroy();
}

double RoutineScheduler::nextWake() const {
  double best = -1;
  for (const Entry& e : routines_) {
    double w = e.handle.promise().wakeAt;
    if (best < 0 || w < best) best = w;
  }
  return best;
}

}  // namespace fv
