#pragma once
// The in-game log console's state: the last lines of the log and whether the console is
// open. The desktop backend draws it; the developer menu opens and closes it.
#include <cstddef>
#include <deque>

#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {

class LogConsole : public SceneModule, private LogSink {
 public:
  explicit LogConsole(Scene& scene, size_t capacity = 500);
  ~LogConsole() override;

  // Oldest first; at most Capacity() lines, every level included.
  const std::deque<LogRecord>& Lines() const { return lines_; }
  size_t Capacity() const { return capacity_; }
  void Clear() { lines_.clear(); }

  bool IsOpen() const { return open_; }
  void SetOpen(bool open) { open_ = open; }
  void Toggle() { open_ = !open_; }

 private:
  void Write(const LogRecord& record) override;

  std::deque<LogRecord> lines_;
  size_t capacity_;
  bool open_ = false;
};

}  // namespace engine
