/*
 * Checks where the data folder is placed, which file names it accepts and how it is created.
 * Resolve takes an explicit override first, then an absolute XDG_DATA_HOME, then a path below
 * HOME, and EnvGuard sets those variables for each case and puts them back. File returns a path
 * only for a plain name and logs a warning otherwise, and Ensure creates the folder with its
 * parents or gives a reason.
 */
#include "engine/storage/data_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "engine/core/log.h"
#include "engine/storage/atomic_file.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::DataFolder;

// Sets or clears one environment variable for the life of the guard.
class EnvGuard {
 public:
  EnvGuard(const char* name, const char* value) : name_(name) {
    // Copied into a string, because the pointer from getenv may become invalid once the variable
    // is changed.
    if (const char* old = getenv(name)) old_ = old;
    if (value) setenv(name, value, 1); else unsetenv(name);
  }
  ~EnvGuard() {
    if (old_) setenv(name_, old_->c_str(), 1); else unsetenv(name_);
  }

 private:
  // Not copied, so the name must outlive the guard; the tests pass string literals.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataFolder, ResolvesOverrideThenXdgThenHome) {
  struct Case {
    const char* name;
    std::optional<fs::path> override;
    const char* xdg;  // nullptr: unset
    fs::path expected;
  };
  // The override is used as it stands, while the other two places get the application name
  // appended.
  const Case cases[] = {
      {"override wins", fs::path("/tmp/given"), "/xdg", "/tmp/given"},
      {"absolute XDG", std::nullopt, "/xdg/data", "/xdg/data/app"},
      {"relative XDG is ignored", std::nullopt, "rel/data", "/home/player/.local/share/app"},
      {"empty XDG is ignored", std::nullopt, "", "/home/player/.local/share/app"},
      {"no XDG", std::nullopt, nullptr, "/home/player/.local/share/app"},
  };
  EnvGuard home("HOME", "/home/player");
  for (const Case& c : cases) {
    // Lives for one round of the loop, so each case starts from the original value.
    EnvGuard xdg("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(DataFolder::Resolve(c.override, "app"), c.expected) << c.name;
  }
}

TEST(DataFolder, FileStaysInsideTheFolder) {
  engine::LogCapture log;
  DataFolder folder("/data/haulhold");
  EXPECT_EQ(folder.File("prefs.json"), fs::path("/data/haulhold/prefs.json"));
  EXPECT_EQ(folder.File("building..7"), fs::path("/data/haulhold/building..7"));
  // Dots inside a name are fine, as "building..7" shows; being empty, a dot name or containing a
  // slash, backslash or zero byte is not.
  const std::string_view bad[] = {"", ".", "..", "../prefs.json", "a/b", "/etc/passwd", "..\\x", "sub/",
                                  std::string_view("a\0b", 3)};
  for (std::string_view name : bad) {
    EXPECT_EQ(folder.File(name), std::nullopt) << "'" << name << "'";
  }
  EXPECT_EQ(log.Count("Refused the file name", engine::LogLevel::Warning), static_cast<int>(std::size(bad)));
  // Comparing the total as well shows that the two accepted names logged nothing.
  EXPECT_EQ(log.Records().size(), std::size(bad));
}

TEST(DataFolder, EnsureCreatesNestedFolderOrSaysWhy) {
  hh_test::TempFolder dir;
  DataFolder nested(dir / "a" / "b");
  std::string error;
  EXPECT_TRUE(nested.Ensure(&error)) << error;
  EXPECT_TRUE(fs::is_directory(nested.Path()));
  EXPECT_TRUE(nested.Ensure(&error)) << "existing folder: " << error;

  ASSERT_TRUE(engine::WriteFileAtomically(dir / "file", "x"));
  // A regular file occupies the path, so no folder can be created there.
  DataFolder blocked(dir / "file");
  EXPECT_FALSE(blocked.Ensure(&error));
  EXPECT_NE(error.find(blocked.Path().string()), std::string::npos) << error;
}

}  // namespace
