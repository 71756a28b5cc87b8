#pragma once
// Replaces files off the caller's thread. The caller hands over a file's whole new
// content and carries on; the writer replaces the file atomically
// (WriteFileAtomically), and content handed over while an older one for the same
// file still waits takes its place, so only the newest is written. Nothing calls
// back: the caller asks Status on its own thread how its writes went.
//
// Cost to the caller: Write moves the bytes into the queue under a mutex (no copy, no
// system call); Status takes the same mutex.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace engine {

class FileWriter {
 public:
  // What became of the contents handed over for one file.
  struct FileStatus {
    uint64_t handedOver = 0;
    // Of those: written, failed, or replaced by a newer one before their turn.
    uint64_t settled = 0;
    uint64_t failures = 0;
    // The newest write that was carried out failed; why the latest failure failed.
    bool lastFailed = false;
    std::string lastError;
    bool Pending() const { return settled < handedOver; }
  };
  // How a write is done; WriteFileAtomically unless a test says otherwise.
  using WriteFunction = std::function<bool(const std::filesystem::path&, std::string_view, std::string* error)>;

  virtual ~FileWriter() = default;
  virtual void Write(const std::filesystem::path& file, std::string bytes) = 0;
  virtual FileStatus Status(const std::filesystem::path& file) const = 0;
  // Returns once everything handed over so far is settled.
  virtual void Drain() = 0;
};

// One background thread, started by the first Write, which looks for work every
// kLookEvery (and at once when someone drains). The destructor writes what is still
// queued, then joins.
class BackgroundFileWriter final : public FileWriter {
 public:
  static constexpr std::chrono::milliseconds kLookEvery{10};

  explicit BackgroundFileWriter(WriteFunction write = {});
  ~BackgroundFileWriter() override;

  void Write(const std::filesystem::path& file, std::string bytes) override;
  FileStatus Status(const std::filesystem::path& file) const override;
  void Drain() override;

 private:
  struct Entry {
    FileStatus status;
    std::string next;  // the newest content waiting for its turn
    bool waiting = false;
  };
  void Run();

  WriteFunction write_;
  mutable std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable idle_;
  // By the path's text: comparing paths part by part costs more than the rest of a Write.
  std::map<std::string, Entry, std::less<>> files_;
  std::deque<std::string> queue_;  // files with content waiting, oldest first
  bool busy_ = false;
  bool hurry_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

// Writes inside Write, for platforms without threads; the same contract otherwise.
class InlineFileWriter final : public FileWriter {
 public:
  explicit InlineFileWriter(WriteFunction write = {});

  void Write(const std::filesystem::path& file, std::string bytes) override;
  FileStatus Status(const std::filesystem::path& file) const override;
  void Drain() override {}

 private:
  WriteFunction write_;
  std::map<std::string, FileStatus, std::less<>> files_;
};

}  // namespace engine
