/*
 * Takes an exclusive flock on a file in the data folder and hands it back as a FolderLock that
 * owns the descriptor. Take creates the folder, opens the file, polls for the lock until the
 * deadline, and only as its holder rewrites the note and clears old temporaries. A caller that
 * runs out of time reads that note to say who is in the way.
 */
#include "engine/storage/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <system_error>
#include <thread>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/data_folder.h"

namespace engine {

namespace {

std::string OsError(int err) { return std::generic_category().message(err); }

// "<pid> <role>" as the holder wrote it. Anyone can write the file, so the role is
// cut short and kept to printable characters before it reaches a message.
FolderLock::Holder ReadHolder(int fd) {
  // For "4312 save set\n" this gives pid 4312 and role "save set". An empty file, or one that does
  // not begin with a positive number, leaves pid at 0, which Take words as "another process".
  char buffer[128];
  ssize_t n = pread(fd, buffer, sizeof buffer, 0);
  FolderLock::Holder holder;
  if (n <= 0) return holder;
  std::string_view text(buffer, static_cast<size_t>(n));
  long long pid = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), pid);
  if (ec != std::errc() || pid <= 0) return holder;
  holder.pid = pid;
  text.remove_prefix(static_cast<size_t>(end - text.data()));
  if (!text.empty() && text[0] == ' ') text.remove_prefix(1);
  for (char c : text.substr(0, 40)) {
    if (c == '\n') break;
    if (c >= 0x20 && c < 0x7F) holder.role += c;
  }
  return holder;
}

}  // namespace

std::optional<FolderLock> FolderLock::Take(const std::filesystem::path& folder, std::string_view role,
                                           std::chrono::milliseconds wait, Refusal* refusal) {
  Refusal ignored;
  Refusal& out = refusal != nullptr ? *refusal : ignored;
  // A Refusal reused from an earlier call must not keep its old `held` or holder.
  out = Refusal{};
  std::string error;
  if (!DataFolder(folder).Ensure(&error)) {
    out.message = error;
    return std::nullopt;
  }
  const std::filesystem::path file = folder / kFileName;
  // O_NOFOLLOW: a link put there must not make us truncate some other file.
  int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    out.message = Format("Cannot lock the data folder '{0}': cannot open '{1}': {2}", folder.string(), file.string(),
                         OsError(errno));
    return std::nullopt;
  }
  // The deadline is looked at only after a failed try, so even a `wait` of 0 makes one attempt.
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Kept at once, because close may change errno before the message is built.
    const int err = errno;
    if (err == EINTR) continue;
    if (err != EWOULDBLOCK) {
      close(fd);
      out.message = Format("Cannot lock the data folder '{0}': {1}", folder.string(), OsError(err));
      return std::nullopt;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      out.held = true;
      out.holder = ReadHolder(fd);
      close(fd);
      out.message = out.holder.pid > 0 ? Format("The data folder '{0}' is in use by process {1} ({2})",
                                                folder.string(), out.holder.pid, out.holder.role)
                                       : Format("The data folder '{0}' is in use by another process", folder.string());
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Written only under the lock, so a process that was refused never overwrites the holder's note.
  const std::string line = Format("{0} {1}\n", static_cast<long long>(getpid()), role);
  // Only informative: a failure here leaves the lock held all the same.
  if (ftruncate(fd, 0) == 0 && pwrite(fd, line.data(), line.size(), 0) < 0) {
    Log::Debug(Format("Could not note the holder in '{0}': {1}", file.string(), OsError(errno)));
  }
  if (int removed = RemoveStaleTemporaries(folder); removed > 0)
    Log::Debug(Format("Removed {0} temporaries of cut-off writes from '{1}'.", removed, folder.string()));
  return FolderLock(fd);
}

// The source gives up its descriptor, so its destructor does not close it and the lock stays held
// across the move.
FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  // Moving onto itself would otherwise close the descriptor and lose the lock.
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

FolderLock::~FolderLock() {
  // Closing the last descriptor of the open file lets the lock go.
  if (fd_ >= 0) close(fd_);
}

}  // namespace engine
