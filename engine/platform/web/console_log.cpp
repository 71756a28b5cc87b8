/*
 * Registers one log sink that passes each record at or above the terminal's level to a small
 * JavaScript function, which picks the console method from a number.
 */
#include "engine/platform/web/console_log.h"

#include <emscripten.h>

#include "engine/core/log.h"

namespace engine::web {

namespace {

// clang-format off
EM_JS(void, hh_console, (int level, const char* line), {
  const text = UTF8ToString(line);
  if (level == 0) console.debug(text);
  else if (level == 1) console.log(text);
  else if (level == 2) console.warn(text);
  else console.error(text);
});
// clang-format on

class ConsoleSink : public LogSink {
 public:
  void Write(const LogRecord& record) override {
    // The terminal's level still filters here, although SendLogToConsole switches the terminal
    // output off.
    if (record.level < Log::TerminalLevel()) return;
    const int level = record.level == LogLevel::Debug     ? 0
                      : record.level == LogLevel::Info    ? 1
                      : record.level == LogLevel::Warning ? 2
                                                          : 3;
    // The pointer need only last for this call: UTF8ToString copies the text into a JavaScript
    // string.
    hh_console(level, Log::ForTerminal(record.text, false).c_str());
  }
};

}  // namespace

void SendLogToConsole() {
  static ConsoleSink sink;  // lives as long as the page
  Log::SetTerminalEnabled(false);
  Log::AddSink(&sink);
}

}  // namespace engine::web
