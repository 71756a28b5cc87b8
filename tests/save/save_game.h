#pragma once
// A headless game with the save library's two components and a controller that keeps
// progress the way the game's controllers do, on a data folder of the test's choosing.
#include <filesystem>
#include <memory>

#include "engine/core/scene.h"
#include "engine/platform/headless/driver.h"
#include "engine/storage/storage_module.h"
#include "save/kovo.h"
#include "save/kovo_initializer.h"
#include "save/kovo_puller.h"

namespace hh_test::kovo {

class ProgressKeeper : public engine::Component {
 public:
  int level = 0;
  uint64_t gold = 0;
  bool sound = false;
  int loads = 0;
  // Saves these values in this frame.
  int saveAtFrame = -1;
  int levelToSave = 0;
  uint64_t goldToSave = 0;

  void Awake() override {
    Halvory::Kovo::Kovo::OnDefaultSavePulled().Add(this, &ProgressKeeper::Kovo_OnDefaultSavePulled);
  }
  void Kovo_OnDefaultSavePulled() {
    ++loads;
    level = Halvory::Kovo::Kovo::Load<int>("CurrentLevel", 1);
    gold = Halvory::Kovo::Kovo::Load<uint64_t>("GoldAmount", 0);
    sound = Halvory::Kovo::Kovo::Load<bool>("isSoundEnabled", true);
  }
  void Update() override {
    if (time().frameCount != saveAtFrame) return;
    Halvory::Kovo::Kovo::Save("CurrentLevel", levelToSave);
    Halvory::Kovo::Kovo::Save("GoldAmount", goldToSave);
    Halvory::Kovo::Kovo::Save("isSoundEnabled", false);
  }
};

struct SaveGame {
  explicit SaveGame(const std::filesystem::path& folder) : driver(Config()) {
    engine::Scene& scene = driver.scene();
    scene.AddModule<engine::Storage>(folder);
    engine::GameObject& kovo = scene.CreateObject("Kovo");
    kovo.AddComponent<Halvory::Kovo::KovoInitializer>();
    kovo.AddComponent<Halvory::Kovo::KovoPuller>();
    keeper = &scene.CreateObject("Progress").AddComponent<ProgressKeeper>();
  }
  static engine::headless::DriverConfig Config() {
    engine::headless::DriverConfig c;
    c.deltaTime = 0.125;
    c.startRealTime = 2;
    return c;
  }
  // Runs until frame `frame` has been stepped.
  void RunThrough(int frame) {
    while (driver.FramesRun() <= frame) driver.Step();
  }
  // The files go to disk on the storage's writer thread: this waits until they are there.
  void WaitForWrites() { Writer().Drain(); }
  engine::FileWriter& Writer() { return driver.scene().Module<engine::Storage>().Writer(); }

  engine::headless::Driver driver;
  ProgressKeeper* keeper;
};

}  // namespace hh_test::kovo
