#pragma once
// The engine's log in the browser's console, each line at its level (console.debug,
// log, warn, error) and without the terminal's colours; the terminal copy (stderr,
// which Emscripten would print as warnings) is switched off.
namespace engine::web {

// Once, before anything logs; the lines go to the console for as long as the page lives.
void SendLogToConsole();

}  // namespace engine::web
