/*
 * Translates a browser key code by its shape: letters, digits and F1 to F12 are worked out as an
 * offset from the first key of their run, and the rest are looked up in a table by exact name.
 */
#include "engine/platform/web/key_codes.h"

namespace engine::web {

namespace {

// Relies on KeyCode numbering A to Z, Alpha0 to Alpha9 and F1 to F12 each in order without gaps.
KeyCode Offset(KeyCode first, int n) { return static_cast<KeyCode>(static_cast<int>(first) + n); }

}  // namespace

KeyCode ToKeyCode(std::string_view code) {
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') return Offset(KeyCode::A, code[3] - 'A');
  if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9')
    return Offset(KeyCode::Alpha0, code[5] - '0');
  // "F11" gives n = 11 and so F1 + 10, while "F0" and "F13" fall outside the range and give None.
  if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F') {
    int n = 0;
    for (char c : code.substr(1)) {
      if (c < '0' || c > '9') return KeyCode::None;
      n = n * 10 + (c - '0');
    }
    return n >= 1 && n <= 12 ? Offset(KeyCode::F1, n - 1) : KeyCode::None;
  }
  struct Named {
    std::string_view code;
    KeyCode key;
  };
  static constexpr Named kNamed[] = {
      {"Space", KeyCode::Space},           {"Enter", KeyCode::Return},          {"NumpadEnter", KeyCode::Return},
      {"Escape", KeyCode::Escape},         {"Backspace", KeyCode::Backspace},   {"Tab", KeyCode::Tab},
      {"Delete", KeyCode::Delete},         {"ArrowLeft", KeyCode::LeftArrow},   {"ArrowRight", KeyCode::RightArrow},
      {"ArrowUp", KeyCode::UpArrow},       {"ArrowDown", KeyCode::DownArrow},   {"ShiftLeft", KeyCode::LeftShift},
      {"ShiftRight", KeyCode::RightShift}, {"ControlLeft", KeyCode::LeftControl}, {"ControlRight", KeyCode::RightControl},
  };
  for (const Named& n : kNamed)
    if (n.code == code) return n.key;
  return KeyCode::None;
}

}  // namespace engine::web
