#pragma once
// Exclusive use of a data folder between processes: an flock on the file ".lock" in
// it, held while the FolderLock lives and let go by the kernel however the process
// ends (a kill or a crash leaves no stale lock). The holder writes its pid and role
// into the file, so whoever finds the folder taken can say by whom. Locks are taken
// per open file, so a second FolderLock on the same folder fails in the same process
// too.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class FolderLock {
 public:
  static constexpr const char* kFileName = ".lock";

  // Who holds a folder: pid 0 when the file did not say.
  struct Holder {
    long long pid = 0;
    std::string role;
  };
  struct Refusal {
    // Another process holds the folder (else the lock could not be made at all).
    bool held = false;
    Holder holder;
    std::string message;
  };

  // Takes the lock on `folder` (created if needed) for `role` ("game", "save set"),
  // trying again for up to `wait` while another process holds it. Once it is ours,
  // the temporaries of cut-off writes in the folder are removed: no writer of ours can
  // be at work there now.
  static std::optional<FolderLock> Take(const std::filesystem::path& folder, std::string_view role,
                                        std::chrono::milliseconds wait, Refusal* refusal = nullptr);

  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  ~FolderLock();

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace engine
