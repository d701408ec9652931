#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/coroutine.h"

namespace fv {

class RoutineScheduler;

// A timed routine: a C++20 coroutine on the main thread that waits with `co_await seconds(s)`.
// It runs at once up to its first wait, then resumes between frames.
class Routine {
 public:
  struct promise_type {
    Routine get_return_object() {
      return Routine(coroutine_handle<promise_type>::from_promise(*this));
    }
    suspend_always initial_suspend() noexcept { return {}; }
    suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { std::terminate(); }

    double wakeAt = 0;
  };
  using Handle = coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  Handle release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  Handle handle_ = nullptr;
};

// What `co_await seconds(s)` waits on: resumes on the first frame whose game time has reached
// the moment of the wait plus s.
struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
inline WaitSeconds seconds(double s) {
  return WaitSeconds{s};
}

// Owns the running routines of one scene and resumes those whose wait is over.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const double* gameTime) : time_(gameTime) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine up to its first wait; `owner` tags it so a behaviour can stop its own.
  void start(Routine routine, const void* owner = nullptr);
  // Resumes, in the order they were started, the routines whose wait has ended.
  void resumeDue();
  // Ends every routine (the scene is unloading).
  void stopAll();
  std::size_t running() const { return routines_.size(); }
  // The earliest wake-up time of any routine, or a negative number when none runs.
  double nextWake() const;
  double now() const { return *time_; }

  // The scheduler whose routine is running on this thread, for WaitSeconds.
  static RoutineScheduler* current();

 private:
  struct Entry {
    Routine::Handle handle;
    const void* owner;
    std::uint64_t order;
  };
  void run(Entry& e);

  const double* time_;
  std::vector<Entry> routines_;
  std::uint64_t nextOrder_ = 0;
};

}  // namespace fv
