#include "app/save_commands.h"

#include "app/save_text.h"

#include <cmath>
#include <cstdio>
#include <system_error>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/platform/headless/driver.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/storage_module.h"
#include "save/kovo.h"
#include "save/kovo_initializer.h"
#include "save/kovo_puller.h"
#include "save/local_save_handler.h"

namespace haulhold::app {

namespace {

using Halvory::Kovo::Kovo;
using Halvory::Kovo::KovoInitializer;
using Halvory::Kovo::LocalSaveHandler;

// Just the data folder: these commands run outside a scene.
struct FolderEnvironment : Halvory::Kovo::KovoEnvironment {
  explicit FolderEnvironment(std::filesystem::path p) : path(std::move(p)) { Kovo::SetEnvironment(this); }
  ~FolderEnvironment() override { Kovo::SetEnvironment(nullptr); }
  int FrameCount() const override { return 0; }
  float RealtimeSinceStartup() const override { return 0; }
  std::optional<std::filesystem::path> PersistentDataPath() const override { return path; }
  std::filesystem::path path;
};

namespace fs = std::filesystem;

// How long `save set` and `save reset` wait for another command to finish; a game
// holds its folder for as long as it runs, so waiting for it longer is no use.
constexpr std::chrono::milliseconds kCommandWait{3000};
// A game just quit may still be putting its last save on disk.
constexpr std::chrono::milliseconds kGameWait{1000};

void PrintError(const std::string& text) { std::fprintf(stderr, "haulhold: %s\n", text.c_str()); }

// Who holds a data folder, for a message.
std::string HolderName(const engine::FolderLock::Holder& holder) {
  if (holder.pid <= 0) return "another haulhold process";
  if (holder.role == "game") return engine::Format("the game (pid {0})", holder.pid);
  return engine::Format("`haulhold {0}` (pid {1})", holder.role, holder.pid);
}

// The lock for a command that changes the folder; none, after one line, when it
// cannot be had.
std::optional<engine::FolderLock> LockForCommand(const fs::path& folder, std::string_view role) {
  engine::FolderLock::Refusal refusal;
  std::optional<engine::FolderLock> lock = engine::FolderLock::Take(folder, role, kCommandWait, &refusal);
  if (lock) return lock;
  if (!refusal.held) {
    PrintError(refusal.message);
  } else if (refusal.holder.role == "game") {
    PrintError(engine::Format("{0} is using the data folder '{1}'; quit the game and try again (its next save would "
                              "undo this change).",
                              HolderName(refusal.holder), folder.string()));
  } else {
    PrintError(engine::Format("{0} is using the data folder '{1}'; try again in a moment.", HolderName(refusal.holder),
                              folder.string()));
  }
  return std::nullopt;
}

int Show(LocalSaveHandler& handler, const std::filesystem::path& file) {
  std::optional<Halvory::Kovo::KovoData> data;
  try {
    data = handler.LoadBinaryFile(KovoInitializer::kMainFileName);
  } catch (const Halvory::Kovo::SaveFileException& e) {
    PrintError(e.what());
    return 1;
  }
  if (!data) {
    std::fprintf(stderr, "No save file at '%s': the game starts from its defaults.\n", file.c_str());
    std::printf("{}\n");
    return 0;
  }
  std::printf("%s\n", SaveFileJson(*data).c_str());
  return 0;
}

int Set(const SaveCommand& save, const std::filesystem::path& folder, const std::filesystem::path& file) {
  {
    // An unreadable file is left for the player to look at, not replaced.
    FolderEnvironment environment(folder);
    LocalSaveHandler check(false);
    try {
      check.LoadBinaryFile(KovoInitializer::kMainFileName);
    } catch (const Halvory::Kovo::SaveFileException& e) {
      PrintError(std::string(e.what()) + "; not changing it (`haulhold save reset` deletes it)");
      return 1;
    }
  }
  // Through the library as the game uses it: pull in the first frame, save, and let
  // the quit commit write it.
  engine::headless::Driver driver;
  driver.scene().AddModule<engine::Storage>(folder);
  engine::GameObject& kovo = driver.scene().CreateObject("Kovo");
  kovo.AddComponent<KovoInitializer>();
  kovo.AddComponent<Halvory::Kovo::KovoPuller>();
  driver.Step();
  std::visit([&](auto v) { Kovo::Save(save.key, v); }, save.value);
  driver.scene().Quit();
  if (Kovo::HasUnwrittenChanges()) {
    PrintError(engine::Format("could not write '{0}'", file.string()));
    return 1;
  }
  std::string text = std::visit(
      [](auto v) {
        if constexpr (std::is_same_v<decltype(v), float>) return engine::ToInvariant(v);
        else return engine::Format("{0}", v);
      },
      save.value);
  if (std::holds_alternative<bool>(save.value)) text = std::get<bool>(save.value) ? "true" : "false";
  std::printf("%s\n", engine::Format("Set '{0}' ({1}) to {2} in '{3}'.", EscapeControls(save.key), save.type, text,
                                     file.string())
                          .c_str());
  return 0;
}

int Reset(LocalSaveHandler& handler, const std::filesystem::path& file) {
  std::error_code ec;
  if (fs::is_directory(file, ec)) {
    PrintError(engine::Format("'{0}' is a folder, not a save file; not deleting it", file.string()));
    return 1;
  }
  // The same deletion as the Delete key: the save file only.
  bool deleted = false;
  handler.Delete(KovoInitializer::kMainFileName, [&](bool d) { deleted = d; });
  if (deleted) {
    std::printf("Deleted the save file '%s'.\n", file.c_str());
  } else if (fs::exists(file, ec)) {
    PrintError(engine::Format("could not delete '{0}'", file.string()));
    return 1;
  } else {
    std::printf("No save file at '%s'; nothing deleted.\n", file.c_str());
  }
  return 0;
}

}  // namespace

int RunSaveCommand(const Options& options) {
  const fs::path folder = engine::DataFolder::Resolve(options.dataDir, kDataFolderName);
  const fs::path file = folder / KovoInitializer::kMainFileName;
  std::error_code ec;
  const bool folderExists = fs::exists(folder, ec);
  if (folderExists && !fs::is_directory(folder, ec)) {
    PrintError(engine::Format("the data folder '{0}' is not a folder", folder.string()));
    return 1;
  }
  const SaveCommand::Action action = options.save.action;
  if (action == SaveCommand::Action::Show) {
    // Reading needs no lock: the game replaces the file in one step, so it is read whole.
    FolderEnvironment environment(folder);
    LocalSaveHandler handler(false);
    return Show(handler, file);
  }
  if (action == SaveCommand::Action::Reset && !folderExists) {
    std::printf("No save file at '%s'; nothing deleted.\n", file.c_str());
    return 0;
  }
  std::optional<engine::FolderLock> lock =
      LockForCommand(folder, action == SaveCommand::Action::Set ? "save set" : "save reset");
  if (!lock) return 1;
  if (action == SaveCommand::Action::Set) return Set(options.save, folder, file);
  FolderEnvironment environment(folder);
  LocalSaveHandler handler(false);
  return Reset(handler, file);
}

std::optional<engine::FolderLock> LockForGame(const fs::path& folder, bool* refused) {
  *refused = false;
  engine::FolderLock::Refusal refusal;
  std::optional<engine::FolderLock> lock = engine::FolderLock::Take(folder, "game", kGameWait, &refusal);
  if (lock) return lock;
  if (!refusal.held) {
    engine::Log::Warning(refusal.message + "; playing on without the lock.");
    return std::nullopt;
  }
  *refused = true;
  const std::string holder = refusal.holder.role == "game"
                                 ? engine::Format("another game (pid {0})", refusal.holder.pid)
                                 : HolderName(refusal.holder);
  PrintError(engine::Format("{0} is using the data folder '{1}'; one game at a time can use a folder (--data-dir "
                            "gives this one its own).",
                            holder, folder.string()));
  return std::nullopt;
}

}  // namespace haulhold::app
