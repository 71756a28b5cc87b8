#pragma once
// One line for the person in front of the page (saves off, no WebGL 2), shown by our
// page above the game; the console gets it through the log.
#include <string>

namespace engine::web {

void ShowPageNotice(const std::string& line);

}  // namespace engine::web
