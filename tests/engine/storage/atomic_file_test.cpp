/*
 * Checks the storage file helpers on a real file system: atomic writes, limited reads, removal of
 * stale temporaries and moving a file aside. A write goes to a temporary beside the real target
 * first, so a write that fails or is killed leaves the old content whole. The tests provoke this
 * with killed child processes, folder permissions, size limits and symbolic links, then compare
 * what is in the folder. Signals, limits and the umask belong to the whole process, so tests that
 * change them set them back before going on.
 */
#include "engine/storage/atomic_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <thread>

#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::MoveAside;
using engine::ReadWholeFile;
using engine::WriteFileAtomically;
using hh_test::TempFolder;

// Returns a marker instead of failing, so an unreadable file shows up as a mismatch in the
// caller's comparison.
std::string Read(const fs::path& file) {
  std::optional<std::string> text = ReadWholeFile(file);
  return text ? *text : "<unreadable>";
}

// Every file and folder below `root` with its content, to see that nothing changed.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  // Keyed by relative path in a sorted map, so two snapshots compare equal whatever order the
  // folder is walked in.
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root))
    out[fs::relative(e.path(), root)] = e.is_directory() ? "<folder>" : Read(e.path());
  return out;
}

TEST(AtomicWrite, ReplacesTheFileAndLeavesNothingElse) {
  TempFolder dir;
  const fs::path target = dir / "save.bin";
  // The explicit length keeps the zero byte and what follows it; without it the string would end
  // after "a".
  const std::string binary("a\0b\xff\n", 5);
  // Fixes the mask so the mode check below does not depend on who runs the test: 0666 without 022
  // is 0644.
  mode_t oldMask = umask(022);
  // The empty string comes last, so it must replace existing content with a file of no bytes.
  for (const std::string& bytes : {std::string("first"), binary, std::string()}) {
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(target, bytes, &error)) << error;
    EXPECT_EQ(Read(target), bytes);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"save.bin"});
  }
  umask(oldMask);
  struct stat st {};
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// A child process writes a large replacement and is killed at a random moment, many
// times over: whatever the moment, the file holds the whole old or the whole new text.
TEST(AtomicWrite, KillMidWriteLeavesOldOrNewContent) {
  TempFolder dir;
  const fs::path target = dir / "save.bin";
  // Old and new differ in both letter and length, 1 MiB against 16 MiB, so a mix or a cut-off file
  // equals neither.
  const std::string oldText(1 << 20, 'o');
  const std::string newText(16 << 20, 'n');

  // How long one write takes here sets the window the kills fall into.
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(WriteFileAtomically(dir / "probe.bin", newText));
  auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  fs::remove(dir / "probe.bin");

  std::mt19937 rng(12345);
  // The window runs to a quarter past the measured time, so some kills can fall after the write is
  // done. If a write took 20 ms, the delays range from 0 to 25 ms.
  std::uniform_int_distribution<long> delay(0, took.count() * 5 / 4);
  int sawOld = 0, sawNew = 0, killedMidWrite = 0;
  const int iterations = 40;
  for (int i = 0; i < iterations; ++i) {
    ASSERT_TRUE(WriteFileAtomically(target, oldText));
    // The child sends one byte through this pipe when it is about to write, so the time fork takes
    // does not eat into the delay.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      char go = 'x';
      // _exit skips the exit handlers and stream buffers inherited from the parent, which would
      // otherwise run or print twice.
      if (write(ready[1], &go, 1) != 1) _exit(2);
      WriteFileAtomically(target, newText);
      _exit(0);
    }
    // With the parent's copy of the write end closed, the read below returns 0 if the child dies
    // early, instead of waiting forever.
    close(ready[1]);
    char go;
    ASSERT_EQ(read(ready[0], &go, 1), 1);
    close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(delay(rng)));
    kill(child, SIGKILL);
    int status = 0;
    // Once the child is reaped it can no longer touch the folder, so what is read next is final. A
    // child that had already finished is reaped the same way.
    ASSERT_EQ(waitpid(child, &status, 0), child);

    std::string now = Read(target);
    ASSERT_TRUE(now == oldText || now == newText) << "iteration " << i << ": " << now.size() << " bytes";
    (now == oldText ? sawOld : sawNew)++;
    // A killed writer leaves its temporary; the game can live with that, a torn file it cannot.
    for (const std::string& name : dir.Entries()) {
      if (name == "save.bin") continue;
      // A leftover temporary proves that the kill landed during the write. It is removed so the
      // next round counts only its own.
      ++killedMidWrite;
      fs::remove(dir / name);
    }
  }
  // Old or new content alone could mean that each kill came before or after the write, which would
  // prove nothing about a torn one.
  EXPECT_GT(killedMidWrite, 0) << "no kill landed during a write; old " << sawOld << ", new " << sawNew;
}

// One way to make a write fail: `prepare` sets it up and picks the target, `osError` is the
// system's text expected in the message, and `restore` undoes changes to the process.
struct FailingWrite {
  const char* name;
  // Sets up the folder so that writing `*target` fails; false when this machine cannot
  // (root ignores folder permissions).
  std::function<bool(const fs::path& folder, fs::path* target)> prepare;
  const char* osError;
  std::function<void()> restore = [] {};
};

// GoogleTest finds this overload by argument type and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const FailingWrite& c, std::ostream* os) { *os << c.name; }

class AtomicWriteFailure : public testing::TestWithParam<FailingWrite> {};

TEST_P(AtomicWriteFailure, ReturnsFalseWithReasonAndKeepsOldFile) {
  const FailingWrite& c = GetParam();
  TempFolder dir;
  fs::path target;
  if (!c.prepare(dir.Path(), &target)) GTEST_SKIP() << "cannot make the write fail here";
  // Taken after `prepare`, so it includes the old file; the comparison at the end also catches a
  // temporary left behind.
  auto before = Snapshot(dir.Path());
  std::string error;
  // 1 MiB is well over the 64 KiB limit of the size case, so that write starts and then fails
  // partway.
  bool ok = WriteFileAtomically(target, std::string(1 << 20, 'n'), &error);
  // Runs before the checks, so reading the folder and reporting happen without the lowered limit.
  c.restore();
  EXPECT_FALSE(ok);
  EXPECT_NE(error.find(target.string()), std::string::npos) << error;
  EXPECT_NE(error.find(c.osError), std::string::npos) << error;
  EXPECT_EQ(Snapshot(dir.Path()), before);
}

// Gives the failing write an old file to preserve. A false result makes the test skip.
bool WriteOld(const fs::path& folder, fs::path* target) {
  *target = folder / "save.bin";
  return WriteFileAtomically(*target, "old");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AtomicWriteFailure,
    testing::Values(
        FailingWrite{"ReadOnlyFolder",
                     [](const fs::path& folder, fs::path* target) {
                       if (!WriteOld(folder, target)) return false;
                       // Without write permission on the folder no temporary can be created in it,
                       // even though the old file itself is writable.
                       chmod(folder.c_str(), 0555);
                       return access(folder.c_str(), W_OK) != 0;
                     },
                     "Permission denied"},
        FailingWrite{"FileSizeLimitMidWrite",
                     [](const fs::path& folder, fs::path* target) {
                       if (!WriteOld(folder, target)) return false;
                       // Ignored so that passing the limit makes the write return an error instead
                       // of ending the process.
                       signal(SIGXFSZ, SIG_IGN);
                       rlimit limit{};
                       getrlimit(RLIMIT_FSIZE, &limit);
                       limit.rlim_cur = 64 * 1024;
                       return setrlimit(RLIMIT_FSIZE, &limit) == 0;
                     },
                     "File too large",
                     [] {
                       rlimit limit{};
                       getrlimit(RLIMIT_FSIZE, &limit);
                       // The soft limit may be raised as far as the hard one without special
                       // rights.
                       limit.rlim_cur = limit.rlim_max;
                       setrlimit(RLIMIT_FSIZE, &limit);
                       signal(SIGXFSZ, SIG_DFL);
                     }},
        FailingWrite{"TargetIsAFolder",
                     [](const fs::path& folder, fs::path* target) {
                       *target = folder / "save.bin";
                       fs::create_directory(*target);
                       // A file inside makes the folder non-empty, so the snapshot shows whether
                       // its content survived.
                       return WriteFileAtomically(*target / "inside", "old");
                     },
                     "Is a directory"},
        FailingWrite{"FolderMissing",
                     [](const fs::path& folder, fs::path* target) {
                       *target = folder / "absent" / "save.bin";
                       // Creates nothing: the write must report the missing folder, and the
                       // unchanged snapshot shows that it did not create it.
                       return true;
                     },
                     "No such file or directory"}),
    [](const testing::TestParamInfo<FailingWrite>& info) { return std::string(info.param.name); });

// A link the player made (say into a synced folder) keeps receiving the writes.
TEST(AtomicWrite, WritesThroughSymbolicLinks) {
  TempFolder dir;
  fs::create_directory(dir / "synced");
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // link name -> what it points to
    std::string target;  // relative to dir
  };
  const Case cases[] = {
      {"relative", {{"save.bin", "synced/save.bin"}}, "synced/save.bin"},
      {"absolute", {{"save.bin", (dir / "synced" / "save.bin").string()}}, "synced/save.bin"},
      {"chain", {{"save.bin", "hop"}, {"hop", "synced/save.bin"}}, "synced/save.bin"},
      {"dangling", {{"save.bin", "synced/new.bin"}}, "synced/new.bin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Links go first. fs::remove takes away the link itself and not what it points to, so `synced`
    // can then be rebuilt empty.
    for (const std::string& name : dir.Entries())
      if (name != "synced") fs::remove(dir / name);
    fs::remove_all(dir / "synced");
    fs::create_directory(dir / "synced");
    // The dangling case has no old file, so the write has to create the one the link names.
    if (std::string(c.name) != "dangling") {
      ASSERT_TRUE(WriteFileAtomically(dir / c.target, "old"));
    }
    // A relative link is resolved from the folder that holds it, so "hop" means the entry beside
    // save.bin.
    for (const auto& [link, to] : c.links) fs::create_symlink(to, dir / link);

    std::string error;
    ASSERT_TRUE(WriteFileAtomically(dir / "save.bin", "new", &error)) << error;
    EXPECT_TRUE(fs::is_symlink(dir / "save.bin"));
    EXPECT_EQ(Read(dir / c.target), "new");
    EXPECT_EQ(Read(dir / "save.bin"), "new");
    std::vector<std::string> synced;
    // Listing the real target's folder shows that it holds the target and nothing else.
    for (const auto& e : fs::directory_iterator(dir / "synced")) synced.push_back(e.path().filename());
    EXPECT_EQ(synced, std::vector<std::string>{fs::path(c.target).filename()}) << "no temporary left beside the target";
  }

  fs::remove(dir / "save.bin");
  // save.bin leads to loop and loop leads back, so following the links never reaches a file.
  fs::create_symlink("loop", dir / "save.bin");
  fs::create_symlink("save.bin", dir / "loop");
  std::string error;
  EXPECT_FALSE(WriteFileAtomically(dir / "save.bin", "x", &error));
  EXPECT_NE(error.find("loop of symbolic links"), std::string::npos) << error;
}

TEST(ReadWholeFile, RefusesAFileOverTheLimitBeforeReadingIt) {
  TempFolder dir;
  struct Case {
    const char* name;
    uint64_t size;
    uint64_t limit;
    const char* says;  // empty: read
  };
  // One byte over 8 MiB is 8388609 bytes, which still rounds to 8.0 MiB, so the message needs the
  // exact count to make sense. A file exactly at the limit is read.
  const Case cases[] = {
      {"sparse 200 GiB", 200ull << 30, 8 << 20, "it is 200 GiB (214748364800 bytes), more than the 8 MiB"},
      {"one byte over", (8 << 20) + 1, 8 << 20, "it is 8.0 MiB (8388609 bytes), more than the 8 MiB"},
      {"at the limit", 8 << 20, 8 << 20, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir / "main.kv";
    { std::ofstream(file).close(); }
    fs::resize_file(file, c.size);  // sparse: costs no disk
    std::string error;
    // Starts as true so that the check proves the call sets it to false for a file that exists.
    bool missing = true;
    std::optional<std::string> bytes = ReadWholeFile(file, &error, &missing, c.limit);
    EXPECT_FALSE(missing);
    if (*c.says == '\0') {
      ASSERT_TRUE(bytes) << error;
      EXPECT_EQ(bytes->size(), c.size);
    } else {
      EXPECT_FALSE(bytes);
      EXPECT_NE(error.find(file.string()), std::string::npos) << error;
      EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
  }
}

TEST(RemoveStaleTemporaries, RemovesOnlyCutOffWritesOfOtherProcesses) {
  TempFolder dir;
  const std::string self = std::to_string(getpid());
  // A stale name has a leading dot, a file name, ".tmp-" and exactly three numbers, the first
  // being the process id of the writer.
  const std::vector<std::string> stale = {".main.kv.tmp-4242-981273-0", ".prefs.json.tmp-1-2-37"};
  // Each name breaks one part of the pattern: our own process id, a number too few, a letter for a
  // number, no leading dot, no file name, or text after the numbers.
  const std::vector<std::string> kept = {
      "main.kv",  ".main.kv.tmp-" + self + "-5-0",  // one of ours may be under way
      ".main.kv.tmp-1-2",  ".main.kv.tmp-x-2-3", "main.kv.tmp-1-2-3", ".tmp-1-2-3", ".main.kv.tmp-1-2-3-old",
  };
  for (const std::string& name : stale) ASSERT_TRUE(WriteFileAtomically(dir / name, "cut"));
  for (const std::string& name : kept) ASSERT_TRUE(WriteFileAtomically(dir / name, "keep"));
  // These two names fit the pattern but belong to a folder and a link, and neither may be removed.
  fs::create_directory(dir / ".folder.tmp-1-2-3");
  fs::create_symlink("main.kv", dir / ".link.tmp-1-2-3");

  EXPECT_EQ(engine::RemoveStaleTemporaries(dir.Path()), 2);
  std::vector<std::string> expected = kept;
  expected.push_back(".folder.tmp-1-2-3");
  expected.push_back(".link.tmp-1-2-3");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(dir.Entries(), expected);
}

TEST(ReadWholeFile, TellsMissingFromUnreadable) {
  TempFolder dir;
  std::string error;
  bool missing = false;
  EXPECT_FALSE(ReadWholeFile(dir / "absent", &error, &missing));
  EXPECT_TRUE(missing);
  EXPECT_NE(error.find("absent"), std::string::npos);

  fs::create_directory(dir / "folder");
  // `missing` is still true from the call above, so the check below shows that each call sets it
  // afresh.
  EXPECT_FALSE(ReadWholeFile(dir / "folder", &error, &missing));
  EXPECT_FALSE(missing);
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;

  // Opening a pipe for reading normally waits for a writer, and none comes here, so the file type
  // has to be dealt with without such a wait.
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0644), 0);
  EXPECT_FALSE(ReadWholeFile(dir / "pipe", &error, &missing));  // returns at once
  EXPECT_FALSE(missing);
}

// "prefs.json.corrupt-YYYYMMDD-HHMMSS", maybe with "-N" after it.
bool IsAsideName(std::string_view name) {
  const std::string_view prefix = "prefs.json.corrupt-";
  // A "d" stands for any digit; other characters stand for themselves.
  const std::string_view shape = "dddddddd-dddddd";
  if (name.substr(0, prefix.size()) != prefix) return false;
  name.remove_prefix(prefix.size());
  // Guards the indexing below, which reads as many characters as the shape has.
  if (name.size() < shape.size()) return false;
  for (size_t i = 0; i < shape.size(); ++i)
    if (shape[i] == 'd' ? !isdigit(static_cast<unsigned char>(name[i])) : name[i] != shape[i]) return false;
  name.remove_prefix(shape.size());
  if (name.empty()) return true;
  // "-1" and "-12" pass; a lone "-" and "-1a" do not.
  return name.size() >= 2 && name[0] == '-' &&
         name.find_first_not_of("0123456789", 1) == std::string_view::npos;
}

TEST(MoveAside, KeepsEachFileUnderItsOwnName) {
  TempFolder dir;
  const fs::path file = dir / "prefs.json";
  std::map<std::string, std::string> kept;
  // Three in a row mostly fall in one second, so the "-1", "-2" names get used.
  for (std::string content : {"one", "two", "three"}) {
    ASSERT_TRUE(WriteFileAtomically(file, content));
    fs::path moved;
    std::string error;
    ASSERT_TRUE(MoveAside(file, &moved, &error)) << error;
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(moved.parent_path(), dir.Path());
    EXPECT_TRUE(IsAsideName(moved.filename().string())) << moved;
    // emplace refuses a key that is already there, so a reused name fails here before it can hide
    // an earlier file.
    EXPECT_TRUE(kept.emplace(moved.filename(), content).second) << "name used twice: " << moved;
  }
  for (const auto& [name, content] : kept) EXPECT_EQ(Read(dir / name), content) << name;

  std::string error;
  // The last move took the file away, so there is nothing to move. The null shows that the caller
  // may leave out the new path.
  EXPECT_FALSE(MoveAside(file, nullptr, &error));
  EXPECT_NE(error.find(file.string()), std::string::npos) << error;

  // Through a link the file it leads to goes aside, beside itself; the link stays.
  fs::create_directory(dir / "synced");
  ASSERT_TRUE(WriteFileAtomically(dir / "synced" / "prefs.json", "linked"));
  fs::create_symlink("synced/prefs.json", file);
  fs::path moved;
  ASSERT_TRUE(MoveAside(file, &moved, &error)) << error;
  EXPECT_EQ(moved.parent_path(), dir / "synced");
  EXPECT_EQ(Read(moved), "linked");
  // is_symlink looks at the link itself, so it holds although the link's target has just moved
  // away.
  EXPECT_TRUE(fs::is_symlink(file));
}

}  // namespace
