/*
 * Runs the FileWriter implementations against real files and against a write function the test
 * controls. EveryWriter repeats one scenario for the background and the inline writer, going from
 * Write through Drain to Status and the bytes on disk. HeldWrites blocks the background writer
 * inside its first write, so that replacing waiting content and flushing on destruction can be
 * tested without sleeps. Those tests depend on order: hand over, wait until the first write has
 * started, hand over more, then release.
 */
#include "engine/storage/file_writer.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/storage/atomic_file.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::FileWriter;

std::unique_ptr<FileWriter> Background(FileWriter::WriteFunction write = {}) {
  return std::make_unique<engine::BackgroundFileWriter>(std::move(write));
}
std::unique_ptr<FileWriter> Inline(FileWriter::WriteFunction write = {}) {
  return std::make_unique<engine::InlineFileWriter>(std::move(write));
}

// Pairs a writer's test name with its factory. Default arguments are not part of a function
// pointer's type, so a call through make has to pass {} itself.
struct Kind {
  const char* name;
  std::unique_ptr<FileWriter> (*make)(FileWriter::WriteFunction);
};
void PrintTo(const Kind& k, std::ostream* os) { *os << k.name; }

class EveryWriter : public testing::TestWithParam<Kind> {
 protected:
  hh_test::TempFolder dir;
};

TEST_P(EveryWriter, WritesLandAndFailuresAreCountedWithTheirReason) {
  std::unique_ptr<FileWriter> writer = GetParam().make({});
  const fs::path file = dir / "main.kv";
  const fs::path nowhere = dir / "absent" / "prefs.json";
  // A path never handed over has nothing outstanding, so Status must answer for it without a prior
  // Write.
  EXPECT_FALSE(writer->Status(file).Pending());
  writer->Write(file, "first");
  writer->Write(nowhere, "lost");
  writer->Drain();
  EXPECT_EQ(engine::ReadWholeFile(file), "first");
  FileWriter::FileStatus ok = writer->Status(file);
  EXPECT_EQ(ok.handedOver, 1u);
  EXPECT_EQ(ok.settled, 1u);
  EXPECT_EQ(ok.failures, 0u);
  EXPECT_FALSE(ok.lastFailed);
  FileWriter::FileStatus failed = writer->Status(nowhere);
  EXPECT_EQ(failed.failures, 1u);
  EXPECT_TRUE(failed.lastFailed);
  EXPECT_NE(failed.lastError.find(nowhere.string()), std::string::npos) << failed.lastError;
  EXPECT_NE(failed.lastError.find("No such file or directory"), std::string::npos) << failed.lastError;

  fs::create_directory(dir / "absent");
  writer->Write(nowhere, "kept");
  writer->Drain();
  failed = writer->Status(nowhere);
  EXPECT_EQ(failed.failures, 1u) << "a failure stays counted";
  EXPECT_FALSE(failed.lastFailed) << "but the newest write went through";
  EXPECT_EQ(engine::ReadWholeFile(nowhere), "kept");
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"absent", "main.kv"}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryWriter,
                         testing::Values(Kind{"Background", &Background}, Kind{"Inline", &Inline}),
                         [](const testing::TestParamInfo<Kind>& info) { return std::string(info.param.name); });

// A write function that records what it writes and holds the first write until
// released, so that the test can hand over more while the writer is busy.
class HeldWrites {
 public:
  FileWriter::WriteFunction Function() {
    // Runs with mutex_ held; the wait gives the mutex up, which lets Release and Written in
    // meanwhile. released stays true once set, so writes after the first pass straight through.
    return [this](const fs::path& file, std::string_view bytes, std::string*) {
      std::unique_lock lock(mutex_);
      written_.push_back(file.filename().string() + "=" + std::string(bytes));
      started_.notify_all();
      released_.wait(lock, [this] { return released; });
      return true;
    };
  }
  void WaitUntilStarted() {
    std::unique_lock lock(mutex_);
    // The predicate covers a write that began before this call, whose notification would otherwise
    // be missed.
    started_.wait(lock, [this] { return !written_.empty(); });
  }
  void Release() {
    std::lock_guard lock(mutex_);
    released = true;
    released_.notify_all();
  }
  std::vector<std::string> Written() {
    std::lock_guard lock(mutex_);
    return written_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable started_, released_;
  bool released = false;
  std::vector<std::string> written_;
};

TEST(BackgroundFileWriter, OnlyTheNewestWaitingContentIsWritten) {
  HeldWrites held;
  // held is declared first and so outlives the writer, which calls into it.
  engine::BackgroundFileWriter writer(held.Function());
  writer.Write("main.kv", "a");
  // Without this wait, b could replace a before a was picked up, and the counts below would vary.
  held.WaitUntilStarted();
  for (const char* content : {"b", "c", "d"}) writer.Write("main.kv", content);
  writer.Write("prefs.json", "p");
  FileWriter::FileStatus busy = writer.Status("main.kv");
  EXPECT_EQ(busy.handedOver, 4u);
  EXPECT_EQ(busy.settled, 2u) << "b and c were replaced; a and d are to come";
  EXPECT_TRUE(busy.Pending());
  held.Release();
  writer.Drain();
  EXPECT_EQ(held.Written(), (std::vector<std::string>{"main.kv=a", "main.kv=d", "prefs.json=p"}));
  EXPECT_FALSE(writer.Status("main.kv").Pending());
  EXPECT_FALSE(writer.Status("prefs.json").Pending());
}

TEST(BackgroundFileWriter, ItsEndWritesWhatIsStillQueued) {
  HeldWrites held;
  auto writer = std::make_unique<engine::BackgroundFileWriter>(held.Function());
  writer->Write("main.kv", "a");
  held.WaitUntilStarted();
  writer->Write("main.kv", "b");
  // Has to come before reset: the destructor finishes the queue and would wait forever on the held
  // write.
  held.Release();
  writer.reset();
  EXPECT_EQ(held.Written(), (std::vector<std::string>{"main.kv=a", "main.kv=b"}));
}

}  // namespace
