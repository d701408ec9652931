/*
 * Keeps log lines in memory and passes each to an optional sink, with one mutex guarding both.
 */
#include "engine/log.h"

namespace fv {

void Log::write(std::string line) {
  std::lock_guard lock(mutex_);
  // Called with the lock held, so the sink gets lines in stored order.
  if (sink_) sink_(line);
  lines_.push_back(std::move(line));
}

void Log::setSink(Sink sink) {
  std::lock_guard lock(mutex_);
  sink_ = std::move(sink);
}

std::size_t Log::size() const {
  std::lock_guard lock(mutex_);
  return lines_.size();
}

std::vector<std::string> Log::linesFrom(std::size_t from) const {
  std::lock_guard lock(mutex_);
  // A start at or past the end gives an empty list.
  if (from >= lines_.size()) return {};
  return {lines_.begin() + static_cast<std::ptrdiff_t>(from), lines_.end()};
}

void Log::clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace fv
