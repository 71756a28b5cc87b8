#pragma once
// File operations that never leave a half-written file behind. Every file the game
// writes goes through WriteFileAtomically.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Writes `bytes` to a fresh temporary file next to `file`, syncs it, renames it over
// `file` and syncs the folder: after a crash at any moment `file` holds either its old
// or its new content. On failure the temporary is gone, `file` is untouched (unless the
// failure came after the rename, when only the folder sync failed) and `error` says why.
// A symbolic link stays: the file it leads to is replaced, beside itself.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string* error = nullptr);

// The whole content of a regular file, or nullopt with `error`; `missing` tells an
// absent file (which callers usually treat as empty) from one that cannot be read
// (no permission, a folder or pipe in its place, an I/O error).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, std::string* error = nullptr,
                                         bool* missing = nullptr);

// Renames `file` to an unused name beside it, "<name>.corrupt-YYYYMMDD-HHMMSS" (local
// time) with "-1", "-2"... added when taken, so a bad file is kept for a look later.
// For a symbolic link that is the file it leads to, so the link stays in place.
bool MoveAside(const std::filesystem::path& file, std::filesystem::path* movedTo, std::string* error = nullptr);

// The file that `file` names once its symbolic links are followed (itself when it is
// none, or missing); nullopt with `error` for a loop of links or a link that cannot be read.
std::optional<std::filesystem::path> FollowLinks(const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace engine
