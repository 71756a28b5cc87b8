#pragma once
// A browser key event's `code` ("KeyA", "Digit1", "ArrowLeft", "ShiftLeft", "F3"...) as
// the engine's key; KeyCode::None for keys the engine does not know.
#include <string_view>

#include "engine/input/key_code.h"

namespace engine::web {

KeyCode ToKeyCode(std::string_view code);

}  // namespace engine::web
