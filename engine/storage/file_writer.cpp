#include "engine/storage/file_writer.h"

#include "engine/storage/atomic_file.h"

namespace engine {

namespace {

FileWriter::WriteFunction OrAtomic(FileWriter::WriteFunction write) {
  if (write) return write;
  return [](const std::filesystem::path& file, std::string_view bytes, std::string* error) {
    return WriteFileAtomically(file, bytes, error);
  };
}

void Settle(FileWriter::FileStatus& status, bool ok, std::string error) {
  ++status.settled;
  status.lastFailed = !ok;
  if (ok) return;
  ++status.failures;
  status.lastError = std::move(error);
}

}  // namespace

BackgroundFileWriter::BackgroundFileWriter(WriteFunction write) : write_(OrAtomic(std::move(write))) {}

BackgroundFileWriter::~BackgroundFileWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void BackgroundFileWriter::Write(const std::filesystem::path& file, std::string bytes) {
  // No wake-up: the writer looks for work by itself (see Run).
  std::lock_guard lock(mutex_);
  auto it = files_.find(file.native());
  if (it == files_.end()) it = files_.emplace(file.native(), Entry{}).first;
  Entry& entry = it->second;
  ++entry.status.handedOver;
  entry.next = std::move(bytes);
  if (entry.waiting) {
    // The older content never reaches the disk; the newer one stands for it.
    ++entry.status.settled;
  } else {
    entry.waiting = true;
    queue_.push_back(it->first);
  }
  if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
}

FileWriter::FileStatus BackgroundFileWriter::Status(const std::filesystem::path& file) const {
  std::lock_guard lock(mutex_);
  auto it = files_.find(file.native());
  return it == files_.end() ? FileStatus{} : it->second.status;
}

void BackgroundFileWriter::Drain() {
  std::unique_lock lock(mutex_);
  if (queue_.empty() && !busy_) return;
  // Whoever waits should not wait for the next look too.
  hurry_ = true;
  work_.notify_one();
  idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void BackgroundFileWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (queue_.empty()) {
      if (stopping_) return;  // everything is written
      // Waking this thread from Write would cost the caller a system call, more than
      // the encoding it did (about 12 us against 1 in a virtual machine); a look every
      // few milliseconds costs nobody's frame, and a write takes about as long anyway.
      work_.wait_for(lock, kLookEvery, [this] { return hurry_ || stopping_; });
      hurry_ = false;
      continue;
    }
    const std::filesystem::path file = std::move(queue_.front());
    queue_.pop_front();
    Entry& entry = files_.find(file.native())->second;
    std::string bytes = std::move(entry.next);
    entry.next = std::string();
    entry.waiting = false;
    busy_ = true;
    lock.unlock();
    std::string error;
    const bool ok = write_(file, bytes, &error);
    lock.lock();
    busy_ = false;
    Settle(entry.status, ok, std::move(error));
    if (queue_.empty()) idle_.notify_all();
  }
}

InlineFileWriter::InlineFileWriter(WriteFunction write) : write_(OrAtomic(std::move(write))) {}

void InlineFileWriter::Write(const std::filesystem::path& file, std::string bytes) {
  FileStatus& status = files_[file.native()];
  ++status.handedOver;
  std::string error;
  const bool ok = write_(file, bytes, &error);
  Settle(status, ok, std::move(error));
}

FileWriter::FileStatus InlineFileWriter::Status(const std::filesystem::path& file) const {
  auto it = files_.find(file.native());
  return it == files_.end() ? FileStatus{} : it->second;
}

}  // namespace engine
