#include "engine/storage/atomic_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "engine/core/format.h"

namespace engine {

namespace {

std::string OsError(int err) { return std::generic_category().message(err); }

void SetError(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
  std::filesystem::path folder = file.parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

// Opens a new temporary beside `file`. The pid and the clock make the name unique
// between processes and calls; O_EXCL guards against anything left over.
int OpenTemporary(const std::filesystem::path& file, std::filesystem::path* temp, int* err) {
  const long long pid = getpid();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const long long tick = std::chrono::steady_clock::now().time_since_epoch().count();
    *temp = FolderOf(file) / Format(".{0}.tmp-{1}-{2}-{3}", file.filename().string(), pid, tick, attempt);
    int fd = open(temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) return fd;
    *err = errno;
    if (*err != EEXIST) return -1;
  }
  return -1;
}

bool WriteAll(int fd, std::string_view bytes, int* err) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      *err = errno;
      return false;
    }
    if (n == 0) {  // no progress and no error: treat as a full disk rather than spin
      *err = ENOSPC;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

int SyncRetrying(int fd) {
  while (fsync(fd) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

int SyncFolder(const std::filesystem::path& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int err = SyncRetrying(fd);
  close(fd);
  // Some file systems cannot sync a folder at all; the rename itself has happened.
  if (err == EINVAL || err == ENOTSUP) err = 0;
  return err;
}

// ".<name>.tmp-<pid>-<tick>-<attempt>", as OpenTemporary makes them; `pid` gets the pid.
bool IsTemporaryName(std::string_view name, long long* pid) {
  const size_t mark = name.rfind(".tmp-");
  if (name.size() < 2 || name[0] != '.' || mark == std::string_view::npos || mark < 2) return false;
  std::string_view rest = name.substr(mark + 5);
  long long numbers[3] = {};
  for (int i = 0; i < 3; ++i) {
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), numbers[i]);
    if (ec != std::errc() || end == rest.data() || !std::isdigit(static_cast<unsigned char>(rest[0]))) return false;
    rest.remove_prefix(static_cast<size_t>(end - rest.data()));
    if (i < 2) {
      if (rest.empty() || rest[0] != '-') return false;
      rest.remove_prefix(1);
    }
  }
  *pid = numbers[0];
  return rest.empty();
}

}  // namespace

std::optional<std::filesystem::path> FollowLinks(const std::filesystem::path& file, std::string* error) {
  std::filesystem::path at = file;
  // As many hops as the kernel allows before it calls it a loop.
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st {};
    if (lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
    char target[PATH_MAX];
    ssize_t n = readlink(at.c_str(), target, sizeof target);
    if (n < 0 || static_cast<size_t>(n) == sizeof target) {
      SetError(error, Format("cannot follow the link '{0}': {1}", at.string(), OsError(n < 0 ? errno : ENAMETOOLONG)));
      return std::nullopt;
    }
    std::filesystem::path next(std::string(target, static_cast<size_t>(n)));
    at = next.is_absolute() ? next : FolderOf(at) / next;
  }
  SetError(error, Format("'{0}' is a loop of symbolic links", file.string()));
  return std::nullopt;
}

bool WriteFileAtomically(const std::filesystem::path& link, std::string_view bytes, std::string* error) {
  const std::string name = link.string();
  std::string linkError;
  const std::optional<std::filesystem::path> resolved = FollowLinks(link, &linkError);
  if (!resolved) {
    SetError(error, Format("Cannot write '{0}': {1}", name, linkError));
    return false;
  }
  // Beside the link's target, so that the rename replaces the target and keeps the link.
  const std::filesystem::path& file = *resolved;
  std::filesystem::path temp;
  int err = 0;
  int fd = OpenTemporary(file, &temp, &err);
  if (fd < 0) {
    SetError(error, Format("Cannot write '{0}': cannot create a temporary file in '{1}': {2}", name,
                           FolderOf(file).string(), OsError(err)));
    return false;
  }
  auto fail = [&](std::string_view step, int code) {
    unlink(temp.c_str());
    SetError(error, Format("Cannot write '{0}': {1}: {2}", name, step, OsError(code)));
    return false;
  };
  if (!WriteAll(fd, bytes, &err)) {
    close(fd);
    return fail("writing failed", err);
  }
  if ((err = SyncRetrying(fd)) != 0) {
    close(fd);
    return fail("flushing to disk failed", err);
  }
  // close is not retried on EINTR: on Linux the descriptor is gone either way.
  if (close(fd) != 0) return fail("closing failed", errno);
  if (rename(temp.c_str(), file.c_str()) != 0) return fail("replacing the old file failed", errno);
  if ((err = SyncFolder(FolderOf(file))) != 0) {
    SetError(error, Format("Cannot write '{0}': the new content is in place but its folder could not be "
                           "flushed to disk: {1}",
                           name, OsError(err)));
    return false;
  }
  return true;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, std::string* error, bool* missing,
                                         uint64_t maxBytes) {
  if (missing != nullptr) *missing = false;
  const std::string name = file.string();
  // O_NONBLOCK so that a pipe put in the file's place cannot stall the game.
  int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    int err = errno;
    // ENOTDIR: a parent is a file, so there is no such file either.
    if (missing != nullptr) *missing = err == ENOENT || err == ENOTDIR;
    SetError(error, Format("Cannot read '{0}': {1}", name, OsError(err)));
    return std::nullopt;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    int err = errno;
    close(fd);
    SetError(error, Format("Cannot read '{0}': {1}", name, OsError(err)));
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) {
    close(fd);
    SetError(error, Format("Cannot read '{0}': not a regular file", name));
    return std::nullopt;
  }
  auto tooLarge = [&](uint64_t size, const char* how) {
    close(fd);
    SetError(error, Format("Cannot read '{0}': it is {1}{2} ({3} bytes), more than the {4} it may be", name, how,
                           ByteSize(size), size, ByteSize(maxBytes)));
    return std::nullopt;
  };
  // Judged before reading: a huge or sparse file must cost nothing.
  if (static_cast<uint64_t>(st.st_size) > maxBytes) return tooLarge(static_cast<uint64_t>(st.st_size), "");
  std::string out;
  out.reserve(static_cast<size_t>(st.st_size));
  char buffer[64 * 1024];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      close(fd);
      SetError(error, Format("Cannot read '{0}': {1}", name, OsError(err)));
      return std::nullopt;
    }
    if (n == 0) break;
    // A file that grows while we read it is held to the same limit.
    if (out.size() + static_cast<size_t>(n) > maxBytes) return tooLarge(out.size() + static_cast<size_t>(n), "at least ");
    out.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return out;
}

bool MoveAside(const std::filesystem::path& link, std::filesystem::path* movedTo, std::string* error) {
  std::string linkError;
  const std::optional<std::filesystem::path> resolved = FollowLinks(link, &linkError);
  if (!resolved) {
    SetError(error, Format("Cannot move '{0}' aside: {1}", link.string(), linkError));
    return false;
  }
  const std::filesystem::path& file = *resolved;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = file.string() + ".corrupt-" + stamp;
  for (int n = 0; n < 1000; ++n) {
    std::filesystem::path target = n == 0 ? base : base + "-" + std::to_string(n);
#ifdef RENAME_NOREPLACE
    // RENAME_NOREPLACE makes "unused" hold even if two processes race for the name.
    if (renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
      if (movedTo != nullptr) *movedTo = target;
      return true;
    }
    int err = errno;
#else
    int err = ENOSYS;  // the browser's file system: one process, no race
#endif
    if (err == EEXIST) continue;
    if (err == EINVAL || err == ENOSYS) {
      // The file system cannot do that: check, then rename (a race here is harmless).
      if (access(target.c_str(), F_OK) == 0) continue;
      if (rename(file.c_str(), target.c_str()) == 0) {
        if (movedTo != nullptr) *movedTo = target;
        return true;
      }
      err = errno;
    }
    SetError(error, Format("Cannot move '{0}' aside: {1}", file.string(), OsError(err)));
    return false;
  }
  SetError(error, Format("Cannot move '{0}' aside: every name '{1}-N' is taken", file.string(), base));
  return false;
}

int RemoveStaleTemporaries(const std::filesystem::path& folder) {
  const long long self = getpid();
  int removed = 0;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    long long pid = 0;
    if (!IsTemporaryName(it->path().filename().string(), &pid) || pid == self) continue;
    std::error_code typeError;
    if (!it->is_regular_file(typeError) || it->is_symlink(typeError)) continue;
    if (unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

std::string ByteSize(uint64_t bytes) {
  static constexpr const char* kUnits[] = {"KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
  if (bytes < 1024) return Format("{0} bytes", bytes);
  int unit = 0;
  uint64_t scale = 1024;
  while (unit + 1 < 6 && bytes / scale >= 1024) {
    scale *= 1024;
    ++unit;
  }
  if (bytes % scale == 0) return Format("{0} {1}", bytes / scale, kUnits[unit]);
  return Format("{0:F1} {1}", static_cast<double>(bytes) / static_cast<double>(scale), kUnits[unit]);
}

}  // namespace engine
