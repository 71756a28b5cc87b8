/*
 * Sends each message to two independent outputs: the terminal, filtered by level and an on/off
 * switch, and the registered sinks, which get the raw text with its colour tags. Both are governed
 * by one shared LogState. LogCapture is a sink that registers itself on construction and
 * unregisters on destruction, muting the terminal in between if asked.
 */
#include "engine/core/log.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {

// The log is the one process-wide facility of the engine, like stderr itself.
struct LogState {
  LogLevel terminalLevel = LogLevel::Info;
  bool terminalEnabled = true;
  int colour = -1;  // -1: not decided yet
  // Not owned: a sink has to be removed before it is destroyed, or Write would call through a
  // dangling pointer.
  std::vector<LogSink*> sinks;
};

LogState& State() {
  static LogState state;
  return state;
}

const char* LevelColour(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "\x1b[2m";
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "\x1b[33m";
    case LogLevel::Error: return "\x1b[31m";
  }
  return "";
}

const char* LevelTag(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug: ";
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
  }
  return "";
}

const char* NamedColour(std::string_view name) {
  if (name == "red") return "\x1b[31m";
  if (name == "green") return "\x1b[32m";
  if (name == "yellow" || name == "orange") return "\x1b[33m";
  if (name == "blue") return "\x1b[34m";
  if (name == "magenta" || name == "purple") return "\x1b[35m";
  if (name == "cyan") return "\x1b[36m";
  // Any other name, a hex code included, shows as bold.
  return "\x1b[1m";
}

}  // namespace

namespace Log {

std::string ForTerminal(std::string_view text, bool colour) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    // Near the end of the text compare clamps the length, so a cut-off tag does not match; one
    // without a closing '>' is copied as ordinary text.
    if (text.compare(i, 7, "<color=") == 0) {
      size_t close = text.find('>', i);
      if (close != std::string_view::npos) {
        // For "<color=red>" at i = 0, close is 10, so the three characters from 7 give "red".
        if (colour) out += NamedColour(text.substr(i + 7, close - i - 7));
        i = close + 1;
        continue;
      }
    }
    if (text.compare(i, 8, "</color>") == 0) {
      if (colour) out += "\x1b[0m";
      i += 8;
      continue;
    }
    out += text[i++];
  }
  return out;
}

void Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  if (s.terminalEnabled && level >= s.terminalLevel) {
    // Decided once, at the first line printed, then remembered; output sent to a file or pipe gets
    // no escape codes.
    if (s.colour < 0) s.colour = isatty(STDERR_FILENO) ? 1 : 0;
    std::string line = ForTerminal(text, s.colour == 1);
    if (s.colour == 1) {
      std::fprintf(stderr, "%s%s%s\x1b[0m\n", LevelColour(level), LevelTag(level), line.c_str());
    } else {
      std::fprintf(stderr, "%s%s\n", LevelTag(level), line.c_str());
    }
  }
  if (!s.sinks.empty()) {
    LogRecord record{level, std::string(text)};
    // A sink may remove itself while we write.
    std::vector<LogSink*> sinks = s.sinks;
    for (LogSink* sink : sinks) sink->Write(record);
  }
}

void SetTerminalLevel(LogLevel level) { State().terminalLevel = level; }
LogLevel TerminalLevel() { return State().terminalLevel; }
void SetTerminalEnabled(bool enabled) { State().terminalEnabled = enabled; }

void AddSink(LogSink* sink) { State().sinks.push_back(sink); }

void RemoveSink(LogSink* sink) {
  auto& sinks = State().sinks;
  // Drops every entry for the sink, even if it was added twice; an unknown sink changes nothing.
  sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

}  // namespace Log

// Remembers whether this capture did the muting: a nested one finds the terminal already off, so
// its destructor leaves it off for the outer one.
LogCapture::LogCapture(bool quietTerminal) : restoreTerminal_(quietTerminal && State().terminalEnabled) {
  if (restoreTerminal_) Log::SetTerminalEnabled(false);
  Log::AddSink(this);
}

LogCapture::~LogCapture() {
  Log::RemoveSink(this);
  if (restoreTerminal_) Log::SetTerminalEnabled(true);
}

int LogCapture::Count(std::string_view fragment) const {
  return static_cast<int>(std::count_if(records_.begin(), records_.end(),
                                        [&](const LogRecord& r) { return r.text.find(fragment) != std::string::npos; }));
}

int LogCapture::Count(std::string_view fragment, LogLevel level) const {
  return static_cast<int>(std::count_if(records_.begin(), records_.end(), [&](const LogRecord& r) {
    return r.level == level && r.text.find(fragment) != std::string::npos;
  }));
}

std::vector<std::string> LogCapture::Lines() const {
  std::vector<std::string> out;
  out.reserve(records_.size());
  for (const auto& r : records_) out.push_back(r.text);
  return out;
}

}  // namespace engine
