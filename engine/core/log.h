#pragma once
// The log: one line per message, with a level. The terminal shows Info and up
// (coloured when it is a terminal); sinks — the in-game console, tests — see every line.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/format.h"

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

struct LogRecord {
  LogLevel level;
  std::string text;
};

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(const LogRecord& record) = 0;
};

namespace Log {

void Write(LogLevel level, std::string_view text);
inline void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
inline void Info(std::string_view text) { Write(LogLevel::Info, text); }
inline void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
inline void Error(std::string_view text) { Write(LogLevel::Error, text); }

// The lowest level printed to the terminal (Info unless changed).
void SetTerminalLevel(LogLevel level);
LogLevel TerminalLevel();
// Silences the terminal entirely (sinks still get every line).
void SetTerminalEnabled(bool enabled);

void AddSink(LogSink* sink);
void RemoveSink(LogSink* sink);

// The text as the terminal shows it: rich-text colour tags such as
// "<color=orange>...</color>" become terminal colours, or vanish without colour.
std::string ForTerminal(std::string_view text, bool colour);

}  // namespace Log

// Records every line written while it lives; tests read it.
class LogCapture : public LogSink {
 public:
  explicit LogCapture(bool quietTerminal = true);
  ~LogCapture() override;
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  void Write(const LogRecord& record) override { records_.push_back(record); }
  const std::vector<LogRecord>& Records() const { return records_; }
  // Lines that contain `fragment`, at `level` or any level.
  int Count(std::string_view fragment) const;
  int Count(std::string_view fragment, LogLevel level) const;
  bool Contains(std::string_view fragment) const { return Count(fragment) > 0; }
  std::vector<std::string> Lines() const;
  void Clear() { records_.clear(); }

 private:
  std::vector<LogRecord> records_;
  bool restoreTerminal_;
};

}  // namespace engine
