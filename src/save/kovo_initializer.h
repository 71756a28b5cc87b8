#pragma once
// The save library's start-up component: configures the library with the one save
// file "main.kv" when it is created, drives the deferred commit once per frame,
// deletes the saves on the keyboard's Delete key, and commits what is unwritten when
// the application quits normally, waiting until it is on disk. The file is written on
// the storage's writer thread; a write that fails there is treated here, on the main
// thread, as a failed commit.
#include <memory>
#include <optional>

#include "engine/core/component.h"
#include "save/kovo_environment.h"
#include "save/kovo_file_save_handler.h"

namespace Halvory::Kovo {

class LocalSaveHandler;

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
  // every frame (the mark stays, so the commit is tried again).
  void CommitStep(bool atQuit);
  // A write the writer could not do: the saves are marked again for another try.
  bool TookWriteFailure();
  void ReportFailure(const std::string& reason);

  std::optional<SceneKovoEnvironment> environment_;
  LocalSaveHandler* local_ = nullptr;
  bool commitFailing_ = false;
};

}  // namespace Halvory::Kovo
