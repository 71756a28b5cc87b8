#pragma once
// File operations that never leave a half-written file behind. Every file the game
// writes goes through WriteFileAtomically.
#include <cstdint>
#include <filesystem>
#include <limits>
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
// (no permission, a folder or pipe in its place, an I/O error, more than `maxBytes`,
// which is refused before anything is read).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, std::string* error = nullptr,
                                         bool* missing = nullptr,
                                         uint64_t maxBytes = std::numeric_limits<uint64_t>::max());

// Renames `file` to an unused name beside it, "<name>.corrupt-YYYYMMDD-HHMMSS" (local
// time) with "-1", "-2"... added when taken, so a bad file is kept for a look later.
// For a symbolic link that is the file it leads to, so the link stays in place.
bool MoveAside(const std::filesystem::path& file, std::filesystem::path* movedTo, std::string* error = nullptr);

// The file that `file` names once its symbolic links are followed (itself when it is
// none, or missing); nullopt with `error` for a loop of links or a link that cannot be read.
std::optional<std::filesystem::path> FollowLinks(const std::filesystem::path& file, std::string* error = nullptr);

// Removes the temporaries that WriteFileAtomically leaves in `folder` when its
// process dies mid-write, other than this process's own. Only safe while no other
// process writes there (under the folder's lock). Returns how many went.
int RemoveStaleTemporaries(const std::filesystem::path& folder);

// "512 bytes", "3.5 KiB", "200 GiB": a size for people to read.
std::string ByteSize(uint64_t bytes);

}  // namespace engine
