#pragma once
// Level reports, kept on this machine: one JSON line each in "analytics.jsonl" in the
// data folder. A failing write is logged and otherwise ignored; the game goes on.
#include <string_view>

#include "engine/core/scene.h"
#include "engine/storage/json.h"

namespace engine {

class Analytics : public SceneModule {
 public:
  explicit Analytics(Scene& scene) : SceneModule(scene) {}

  void LevelStarted(std::string_view level);
  void LevelFinished(bool completed, int score, std::string_view level, const Json& extra = Json::object());

 private:
  void Append(Json report);

  bool failing_ = false;  // one warning per run of failures
};

}  // namespace engine
