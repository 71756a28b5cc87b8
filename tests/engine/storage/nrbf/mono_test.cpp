// Interop with the runtime's own formatter (Mono's): files it writes load here with
// the values it reads back itself, and files we write load there with our values.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/atomic_file.h"
#include "engine/storage/nrbf/reader.h"
#include "engine/storage/nrbf/writer.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::nrbf::Dictionary;
using engine::nrbf::Value;

// status stays -1 when the command could not be started or did not exit normally, so a check
// against 0 fails in those cases too.
struct Output {
  int status = -1;
  std::string output;
};

// Reads the command's standard output to its end before pclose collects the exit status. Error
// output is captured just where the command itself redirects it with 2>&1.
Output Capture(const std::string& command) {
  Output r;
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return r;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) r.output.append(buffer, n);
  int status = pclose(p);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Single quotes keep the shell from splitting the path at spaces or expanding characters in it.
std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

// One line per key, as the probe prints them.
std::string Describe(const Dictionary& d) {
  // An entry becomes key, kind name and value, separated by tabs and ended by a newline. The text
  // has to match the probe's character for character, since the tests compare whole sections.
  std::string out;
  for (const auto& [key, value] : d.Entries()) {
    out += key + "\t";
    // text stays empty for a null, whose line still carries its key and kind.
    std::string type(engine::nrbf::KindName(value.Kind())), text;
    std::visit(
        [&](const auto& x) {
          using X = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<X, std::monostate>) {
          } else if constexpr (std::is_same_v<X, float>) {
            // Floating-point values are compared by bit pattern, so number formatting on either
            // side can neither hide nor invent a difference; 0.5f, for example, gives 1056964608.
            int32_t bits;
            std::memcpy(&bits, &x, 4);
            text = std::to_string(bits);
          } else if constexpr (std::is_same_v<X, double>) {
            int64_t bits;
            std::memcpy(&bits, &x, 8);
            text = std::to_string(bits);
          } else if constexpr (std::is_same_v<X, char32_t>) {
            text = std::to_string(static_cast<uint32_t>(x));
          } else if constexpr (std::is_same_v<X, bool>) {
            text = x ? "1" : "0";
          } else if constexpr (std::is_same_v<X, engine::nrbf::Decimal>) {
            text = x.text;
          } else if constexpr (std::is_same_v<X, engine::nrbf::TimeSpan>) {
            text = std::to_string(x.ticks);
          } else if constexpr (std::is_same_v<X, engine::nrbf::DateTime>) {
            text = std::to_string(x.Ticks()) + "/" + std::to_string(x.Kind());
          } else if constexpr (std::is_same_v<X, std::string>) {
            text = x;
          } else {
            // Unary plus promotes the 8-bit and 16-bit integers to int, so they come out as
            // numbers.
            text = std::to_string(+x);
          }
        },
        value.payload());
    out += type + "\t" + text + "\n";
  }
  return out;
}

// The probe is built in the suite's setup and shared through probe_, while dir is fresh for each
// test. Tests drive it by two commands: write fills a folder with the runtime's files, and read
// prints what the runtime loads from the files given.
class NrbfMono : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Compiled under a unique name and renamed into place, since test processes run in parallel.
    const fs::path source = fs::path(std::getenv("HH_SOURCE_DIR") ? std::getenv("HH_SOURCE_DIR") : ".") /
                            "tests/engine/storage/nrbf/mono_probe.cs";
    const fs::path dir = fs::path(HH_TEST_BINARY_DIR) / "mono";
    probe_ = dir / "mono_probe.exe";
    std::error_code ec;
    fs::create_directories(dir, ec);
    // A probe at least as new as its source is reused; editing the source forces a rebuild.
    if (fs::exists(probe_, ec) && fs::last_write_time(probe_, ec) >= fs::last_write_time(source, ec)) return;
    const fs::path temp = dir / ("mono_probe." + std::to_string(getpid()) + ".exe");
    Output r = Capture("mcs -nologo -out:" + Quote(temp) + " " + Quote(source) + " 2>&1");
    ASSERT_EQ(r.status, 0) << r.output;
    fs::rename(temp, probe_, ec);
    ASSERT_FALSE(ec) << ec.message();
  }

  static Output Probe(const std::string& args) { return Capture("mono " + Quote(probe_) + " " + args + " 2>&1"); }

  // The probe's reading of the files, one section per file.
  static std::vector<std::string> MonoReads(const std::vector<fs::path>& files) {
    std::string args;
    for (const auto& f : files) args += Quote(f) + " ";
    Output r = Probe("read " + args);
    EXPECT_EQ(r.status, 0) << r.output;
    std::vector<std::string> sections;
    // Walks the output line by line. A line starting with == opens a section and is itself
    // dropped; lines ahead of the first such marker belong to no file and are dropped as well.
    size_t at = 0;
    while (at < r.output.size()) {
      size_t end = r.output.find('\n', at);
      // Keeps the newline in the line, since Describe ends its lines with one too; a last line
      // without a newline runs to the end of the output.
      end = end == std::string::npos ? r.output.size() : end + 1;
      // The view points into r.output, which must stay unchanged during the loop.
      std::string_view line(r.output.data() + at, end - at);
      if (line.starts_with("== ")) {
        sections.emplace_back();
      } else if (!sections.empty()) {
        sections.back() += line;
      }
      at = end;
    }
    return sections;
  }

  static inline fs::path probe_;
  hh_test::TempFolder dir;
};

TEST_F(NrbfMono, FilesTheRuntimeWritesLoadWithItsOwnValues) {
  Output w = Probe("write " + Quote(dir.Path()));
  ASSERT_EQ(w.status, 0) << w.output;
  const std::vector<std::string> names = {"four.kv", "edited.kv", "kinds.kv", "empty.kv", "cleared.kv", "forty.kv"};
  std::vector<fs::path> files;
  for (const auto& n : names) files.push_back(dir / n);
  const std::vector<std::string> mono = MonoReads(files);
  // Has to stop the test on a mismatch, because the loop below indexes mono by file.
  ASSERT_EQ(mono.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    // A file that cannot be read becomes empty bytes, which the reader refuses, so the case fails
    // at the ASSERT below.
    const std::string bytes = engine::ReadWholeFile(files[i]).value_or("");
    engine::nrbf::ReadResult read = engine::nrbf::ReadDictionary(bytes);
    ASSERT_TRUE(read) << read.error.Message();
    EXPECT_EQ(Describe(*read.dictionary), mono[i]);
    // Built by additions alone, the runtime's file is exactly what we write.
    if (names[i] != "edited.kv" && names[i] != "kinds.kv" && names[i] != "cleared.kv") {
      // Comparing inside EXPECT_TRUE keeps a failure from printing two binary files.
      EXPECT_TRUE(engine::nrbf::WriteDictionary(*read.dictionary) == bytes);
    }
  }
  // Index 5 is forty.kv, so a change to the order of names has to be carried over here.
  engine::nrbf::ReadResult forty = engine::nrbf::ReadDictionary(engine::ReadWholeFile(files[5]).value_or(""));
  ASSERT_TRUE(forty);
  EXPECT_EQ(forty.dictionary->Size(), 40u);
  EXPECT_EQ(*forty.dictionary->Find("key39")->Get<int32_t>(), 273);
}

TEST_F(NrbfMono, FilesWeWriteLoadInTheRuntime) {
  Dictionary game;
  game.Set("CurrentLevel", Value(int32_t{7}));
  game.Set("currentLevelsIndex", Value(int32_t{-1}));
  // The largest UInt64, which a signed 64-bit step on the way would turn into -1.
  game.Set("GoldAmount", Value(uint64_t{18446744073709551615ull}));
  game.Set("GemsAmount", Value(uint64_t{0}));
  game.Set("isSoundEnabled", Value(true));
  game.Set("isVibroEnabled", Value(false));
  game.Set("KovoCommitTimestamp", Value(0.1f));
  Dictionary kinds;
  kinds.Set("byte", Value(uint8_t{1}));
  kinds.Set("char", Value(char32_t{0x20AC}));
  kinds.Set("decimal", Value(engine::nrbf::Decimal{"-0.5"}));
  kinds.Set("double", Value(-2.5));
  kinds.Set("short", Value(int16_t{-2}));
  kinds.Set("long", Value(int64_t{-3}));
  kinds.Set("sbyte", Value(int8_t{-4}));
  // A tick is 100 nanoseconds, so this is 1.5 seconds.
  kinds.Set("timespan", Value(engine::nrbf::TimeSpan{15000000}));
  // The top two bits hold the kind, here 1 for UTC, and the lower 62 the ticks, here midnight of
  // 2020-01-01.
  kinds.Set("datetime", Value(engine::nrbf::DateTime{(1ull << 62) | 637134336000000000ull}));
  kinds.Set("ushort", Value(uint16_t{5}));
  kinds.Set("uint", Value(uint32_t{6}));
  // Non-ASCII text in key and value makes the byte count differ from the character count, so a
  // length prefix counted in characters would show up here.
  kinds.Set("ключ ✓", Value(std::string("värde")));
  kinds.Set("null", Value());
  Dictionary forty;
  for (int i = 0; i < 40; ++i) forty.Set("key" + std::to_string(i), Value(i % 2 == 0));
  const std::vector<std::pair<std::string, Dictionary>> cases = {
      {"game.kv", game}, {"kinds.kv", kinds}, {"empty.kv", Dictionary()}, {"forty.kv", forty}};
  std::vector<fs::path> files;
  for (const auto& [name, d] : cases) {
    files.push_back(dir / name);
    ASSERT_TRUE(engine::WriteFileAtomically(files.back(), engine::nrbf::WriteDictionary(d)));
  }
  const std::vector<std::string> mono = MonoReads(files);
  ASSERT_EQ(mono.size(), cases.size());
  // Sections are matched to cases by position alone, so files must be passed to the probe in the
  // order of cases.
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(mono[i], Describe(cases[i].second)) << cases[i].first;
}

}  // namespace
