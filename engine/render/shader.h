#pragma once
// Shaders are named ("lit", "unlit", "sky", "water", "ring", "territory", "sprite",
// "particle"...); a backend maps each name to a program of its own. Material
// properties are keyed by an id computed from their name.
#include <string_view>

namespace engine {

class Shader {
 public:
  // The same id for the same name in every run and on every platform, so a backend
  // can compute it from a program's uniform names without asking the game.
  static int PropertyToID(std::string_view name);
};

}  // namespace engine
