/*
 * Takes FolderLock on temporary folders and checks who gets it, what a refused caller is told and
 * what taking it does to the folder's contents. The holder's pid and role come back through the
 * Refusal argument, whose held flag separates a folder already locked from a lock that could not
 * be made.
 */
#include "engine/storage/folder_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/storage/atomic_file.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::FolderLock;
using namespace std::chrono_literals;

TEST(FolderLock, OneHolderAtATimeAndTheRefusedHearWho) {
  hh_test::TempFolder dir;
  const fs::path folder = dir / "data";
  std::optional<FolderLock> first = FolderLock::Take(folder, "game", 0ms);
  ASSERT_TRUE(first) << "the folder is made for the lock";

  FolderLock::Refusal refusal;
  // The second Take comes from the same process and is still refused, so the holder's pid is our
  // own.
  EXPECT_FALSE(FolderLock::Take(folder, "save set", 0ms, &refusal));
  EXPECT_TRUE(refusal.held);
  EXPECT_EQ(refusal.holder.pid, getpid());
  EXPECT_EQ(refusal.holder.role, "game");
  EXPECT_NE(refusal.message.find(folder.string()), std::string::npos) << refusal.message;

  // A lock moved keeps holding; the last owner's end lets it go.
  FolderLock moved = std::move(*first);
  // first still contains the moved-from lock, so reset runs its destructor; that must not release
  // what moved now owns.
  first.reset();
  EXPECT_FALSE(FolderLock::Take(folder, "save set", 0ms));
  { FolderLock gone = std::move(moved); }
  std::optional<FolderLock> next = FolderLock::Take(folder, "save set", 0ms);
  ASSERT_TRUE(next);
  EXPECT_FALSE(FolderLock::Take(folder, "game", 0ms, &refusal));
  EXPECT_EQ(refusal.holder.role, "save set") << "the new holder wrote its own line";
}

TEST(FolderLock, TakingItSweepsTheTemporariesOfCutOffWrites) {
  hh_test::TempFolder dir;
  // The name has the form of an unfinished write's temporary, so taking the lock removes it and
  // keeps main.kv, while the new .lock joins the listing.
  ASSERT_TRUE(engine::WriteFileAtomically(dir / ".main.kv.tmp-4242-1-0", "cut"));
  ASSERT_TRUE(engine::WriteFileAtomically(dir / "main.kv", "save"));
  std::optional<FolderLock> lock = FolderLock::Take(dir.Path(), "game", 0ms);
  ASSERT_TRUE(lock);
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{".lock", "main.kv"}));
}

TEST(FolderLock, ALockThatCannotBeMadeSaysWhy) {
  hh_test::TempFolder dir;
  ASSERT_TRUE(engine::WriteFileAtomically(dir / "file", "in the way"));
  FolderLock::Refusal refusal;
  // A regular file stands where the folder should be, so nobody holds a lock and none can be made.
  EXPECT_FALSE(FolderLock::Take(dir / "file", "game", 0ms, &refusal));
  EXPECT_FALSE(refusal.held);
  EXPECT_NE(refusal.message.find((dir / "file").string()), std::string::npos) << refusal.message;

  // A link in the lock file's place is not followed, so nothing else gets truncated.
  fs::create_directory(dir / "data");
  ASSERT_TRUE(engine::WriteFileAtomically(dir / "precious", "keep me"));
  fs::create_symlink(dir / "precious", dir / "data" / FolderLock::kFileName);
  EXPECT_FALSE(FolderLock::Take(dir / "data", "game", 0ms, &refusal));
  EXPECT_FALSE(refusal.held);
  EXPECT_EQ(engine::ReadWholeFile(dir / "precious"), "keep me");
}

}  // namespace
