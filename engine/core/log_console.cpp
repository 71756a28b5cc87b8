/*
 * Keeps the newest log lines for the console by being a log sink for its whole lifetime.
 */
#include "engine/core/log_console.h"

namespace engine {

// A capacity of 0 becomes 1, so Write never pops an empty deque.
LogConsole::LogConsole(Scene& scene, size_t capacity) : SceneModule(scene), capacity_(capacity > 0 ? capacity : 1) {
  Log::AddSink(this);
}

LogConsole::~LogConsole() { Log::RemoveSink(this); }

void LogConsole::Write(const LogRecord& record) {
  if (lines_.size() >= capacity_) lines_.pop_front();
  lines_.push_back(record);
}

}  // namespace engine
