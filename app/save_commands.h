#pragma once
// `haulhold save show | set | reset`: the save file from the command line, for
// players and for the game's makers; and the data folder's lock, which the game and
// the commands that change the folder hold while they use it.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string_view>

#include "app/command_line.h"
#include "engine/storage/folder_lock.h"

namespace haulhold::app {

// Runs the command on the save file in the data folder; returns the exit status.
int RunSaveCommand(const Options& options);

// The lock on `folder` for the game. A folder another process holds is one line on
// stderr and `refused`; a lock that cannot be made at all is one warning and no lock
// (the game runs, and its saves say what goes wrong).
std::optional<engine::FolderLock> LockForGame(const std::filesystem::path& folder, bool* refused);

}  // namespace haulhold::app
