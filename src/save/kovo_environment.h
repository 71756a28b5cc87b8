#pragma once
// What the save library reads from the running game: the frame number (for the
// deferred commit), the real clock (for commit timestamps), the data folder (for
// the local file) and the writer that puts files on disk off the main thread. Kovo
// is static, these live in the scene, so KovoInitializer installs a
// SceneKovoEnvironment with Kovo::SetEnvironment when it is created and removes it
// when it goes; tests and tools may install their own. Without one the frame and the
// clock read 0 and there is no data folder; without a writer the local file is
// written on the calling thread.
#include <filesystem>
#include <optional>

namespace engine {
class FileWriter;
class Scene;
}

namespace Halvory::Kovo {

class KovoEnvironment {
 public:
  virtual ~KovoEnvironment() = default;
  virtual int FrameCount() const = 0;
  virtual float RealtimeSinceStartup() const = 0;
  virtual std::optional<std::filesystem::path> PersistentDataPath() const = 0;
  virtual engine::FileWriter* Writer() const { return nullptr; }
};

// The scene's clocks, and the folder and writer of its engine::Storage module.
class SceneKovoEnvironment : public KovoEnvironment {
 public:
  explicit SceneKovoEnvironment(engine::Scene& scene) : scene_(&scene) {}
  int FrameCount() const override;
  float RealtimeSinceStartup() const override;
  std::optional<std::filesystem::path> PersistentDataPath() const override;
  engine::FileWriter* Writer() const override;

 private:
  engine::Scene* scene_;
};

}  // namespace Halvory::Kovo
