#include "engine/services/analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <system_error>

#include "engine/core/float_chars.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/storage/storage_module.h"

namespace engine {

namespace {

// Appends the whole line or nothing: a cut-short write is taken back, so that the next
// report still starts on a line of its own.
bool AppendLine(const std::filesystem::path& file, std::string_view line, std::string* error) {
  int fd = open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    *error = std::generic_category().message(errno);
    return false;
  }
  struct stat st {};
  int err = fstat(fd, &st) != 0 ? errno : 0;
  size_t done = 0;
  while (err == 0 && done < line.size()) {
    ssize_t n = write(fd, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      err = n < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (err != 0 && done > 0) {
    // Should this fail too, the next line follows a broken one; the write's error is the one to tell.
    int truncated = ftruncate(fd, st.st_size);
    (void)truncated;
  }
  if (close(fd) != 0 && err == 0) err = errno;
  if (err != 0) *error = std::generic_category().message(err);
  return err == 0;
}

}  // namespace

void Analytics::LevelStarted(std::string_view level) {
  Json report = Json::object();
  report["event"] = "level_start";
  report["level"] = std::string(level);
  Append(std::move(report));
}

void Analytics::LevelFinished(bool completed, int score, std::string_view level, const Json& extra) {
  Json report = Json::object();
  report["event"] = "level_finish";
  report["level"] = std::string(level);
  report["completed"] = completed;
  report["score"] = score;
  report["extra"] = extra;
  Append(std::move(report));
}

void Analytics::Append(Json report) {
  // Through the invariant text, so the line reads 12.3 rather than the float's 12.30000019.
  const float realtime = scene().time().realtimeSinceStartup;
  const std::string realtimeText = ToInvariant(realtime);
  double value = realtime;
  FromChars(realtimeText.data(), realtimeText.data() + realtimeText.size(), value);
  report["realtime"] = value;
  Storage& storage = scene().Module<Storage>();
  const std::filesystem::path file = *storage.Folder().File("analytics.jsonl");
  std::string error;
  bool ok = storage.Folder().Ensure(&error);
  if (ok && !AppendLine(file, ToJsonText(report) + "\n", &error)) {
    error = Format("Cannot write '{0}': {1}", file.string(), error);
    ok = false;
  }
  if (!ok && !failing_) Log::Warning(Format("Analytics report dropped: {0}", error));
  failing_ = !ok;
}

}  // namespace engine
