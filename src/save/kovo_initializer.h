#pragma once
// The save library's start-up component: configures the library with the one save
// file "main.kv" when it is created, drives the deferred commit once per frame,
// deletes the saves on the keyboard's Delete key, and commits what is unwritten when
// the application quits normally.
#include <memory>
#include <optional>

#include "engine/core/component.h"
#include "save/kovo_environment.h"
#include "save/kovo_file_save_handler.h"

namespace Halvory::Kovo {

class KovoInitializer : public engine::Component {
 public:
  static constexpr const char* kMainFileName = "main.kv";

  static KovoInitializer* Instance();
  // The local handler the initializer made; none before it was created.
  static std::shared_ptr<IKovoFileSaveHandler> localHandler();

  // Deletes "main.kv" through the local handler and logs the outcome at error level.
  // The dictionary in memory stays; the next commit writes it again.
  static void ClearAllSaves();

  void Awake() override;
  void Update() override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  // Kovo::Update, with a failing commit logged once per failure streak rather than
  // every frame (the mark stays, so every frame retries).
  void CommitStep(bool atQuit);

  std::optional<SceneKovoEnvironment> environment_;
  bool commitFailing_ = false;
};

}  // namespace Halvory::Kovo
