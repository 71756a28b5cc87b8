/*
 * Feeds argument lists to the command-line parser and checks the options or the error text that
 * come back. Accepted lines are compared field by field and refused ones by their whole message,
 * so rewording an error in the parser means changing its row here. The paths are only compared as
 * values; the tests neither create nor open them. The last test searches the usage text for the
 * options and commands.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using haulhold::app::ParseCommandLine;

// The seed uses the joined form, the other values the separate one. The flags without a value
// stand directly before options that have one, so a flag that took its neighbour as a value would
// be noticed.
TEST(CommandLine, ReadsEveryOptionInBothForms) {
  auto r = ParseCommandLine(
      {"--headless", "--frames", "120", "--seed=42", "--data-dir", "/tmp/x", "--verbose", "--levels", "12"});
  // Ends the test on a parse error, as the option checks below would then only repeat the failure.
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.playLevels, 12);
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(r.options.frames, 120);
  EXPECT_EQ(r.options.seed, 42u);
  EXPECT_EQ(r.options.dataDir, std::filesystem::path("/tmp/x"));
  EXPECT_TRUE(r.options.verbose);
}

// The size is one argument that fills two fields, width first; unequal numbers show up a swap.
TEST(CommandLine, ReadsTheWindowOptions) {
  auto r = ParseCommandLine({"--size", "300x400", "--fullscreen", "--screenshot=shot.png", "--stats", "--scene",
                             "gallery"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.width, 300);
  EXPECT_EQ(r.options.height, 400);
  EXPECT_TRUE(r.options.fullscreen);
  EXPECT_EQ(r.options.screenshot, std::filesystem::path("shot.png"));
  EXPECT_TRUE(r.options.stats);
  EXPECT_EQ(r.options.scene, "gallery");
  // An empty command line is valid and leaves the default window, 540 by 960.
  auto defaults = ParseCommandLine({});
  EXPECT_EQ(defaults.options.width, 540);
  EXPECT_EQ(defaults.options.height, 960);
}

// Each row holds one refused command line and its exact message. The rows cover missing and empty
// values, values given to plain flags, unknown words, surplus words, options that exclude each
// other, and numbers just outside or far outside their range. For example, 2147483648 is one more
// than an int can hold, and a seed of twenty nines exceeds 64 bits, so it must be refused and not
// wrapped.
TEST(CommandLine, BadInputNamesTheArgument) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"--frames", "0"}, "--frames expects a whole number of at least 1, not '0'"},
      {{"--frames", "ten"}, "--frames expects a whole number of at least 1, not 'ten'"},
      {{"--frames"}, "--frames needs a value"},
      {{"--seed", "-1"}, "--seed expects a whole number from 0 to 18446744073709551615, not '-1'"},
      {{"--seed=99999999999999999999"}, "--seed expects a whole number from 0 to 18446744073709551615, not '99999999999999999999'"},
      {{"--fly"}, "unknown option '--fly'"},
      {{"--help=yes"}, "--help takes no value"},
      {{"--data-dir="}, "--data-dir needs a folder"},
      {{"dance"}, "unknown command 'dance'"},
      {{"save"}, "save needs show, set or reset"},
      {{"save", "load"}, "unknown command 'save load'"},
      {{"save", "show", "all"}, "save show takes nothing more, not 'all'"},
      {{"save", "set", "CurrentLevel", "int"}, "save set needs KEY TYPE VALUE"},
      {{"save", "set", "CurrentLevel", "int", "1", "2"}, "save set takes KEY TYPE VALUE and nothing more, not '2'"},
      {{"save", "set", "CurrentLevel", "int", "2147483648"},
       "save set: '2147483648' is not an int (a whole number from -2147483648 to 2147483647)"},
      {{"save", "set", "GoldAmount", "uint64", "-1"},
       "save set: '-1' is not a uint64 (a whole number from 0 to 18446744073709551615)"},
      {{"save", "set", "isSoundEnabled", "bool", "yes"}, "save set: 'yes' is not a bool (true or false)"},
      {{"save", "set", "x", "float", "inf"}, "save set: 'inf' is not a float (a finite number such as 2.5)"},
      {{"save", "set", "x", "float", "1e-50"},
       "save set: '1e-50' is too small for a float: it would be stored as 0 (the smallest above 0 is 1e-45)"},
      {{"save", "set", "x", "float", "-1e39"}, "save set: '-1e39' is too large for a float (at most 3.4028235e38)"},
      {{"save", "set", "x", "double", "1"}, "save set: unknown type 'double' (int, uint64, bool or float)"},
      {{"save", "set", "", "int", "1"}, "save set needs a KEY of UTF-8 text"},
      {{"save", "set", "KovoCommitTimestamp", "int", "1"},
       "save set: KovoCommitTimestamp is the library's commit time and must stay a float"},
      {{"--size", "540"}, "--size expects WIDTHxHEIGHT in pixels (1 to 16384 each), not '540'"},
      {{"--size=0x960"}, "--size expects WIDTHxHEIGHT in pixels (1 to 16384 each), not '0x960'"},
      {{"--size", "540x-9"}, "--size expects WIDTHxHEIGHT in pixels (1 to 16384 each), not '540x-9'"},
      {{"--screenshot="}, "--screenshot needs a file name"},
      {{"--scene"}, "--scene needs a value"},
      {{"--stats=1"}, "--stats takes no value"},
      {{"--sandbox", "--scene", "gallery"}, "--sandbox and --scene gallery: choose one"},
      {{"--autoplay=yes"}, "--autoplay takes no value"},
      {{"--levels", "0"}, "--levels expects a whole number from 1 to 1000000, not '0'"},
      {{"--levels=all"}, "--levels expects a whole number from 1 to 1000000, not 'all'"},
  };
  // The message quotes the offending argument in most rows, so the two strings printed on a
  // failure are enough to find the row.
  for (const Case& c : cases) EXPECT_EQ(ParseCommandLine(c.args).error, c.error);
}

// The save command is read together with the general options, which may stand before its words, as
// in the first call, or after them, as in the set call.
TEST(CommandLine, ReadsTheSaveCommands) {
  using Action = haulhold::app::SaveCommand::Action;
  auto show = ParseCommandLine({"--data-dir", "/tmp/d", "save", "show"});
  ASSERT_EQ(show.error, "");
  EXPECT_EQ(show.options.save.action, Action::Show);
  EXPECT_EQ(ParseCommandLine({"save", "reset"}).options.save.action, Action::Reset);

  // A VALUE that looks like an option is still the value.
  auto set = ParseCommandLine({"save", "set", "CurrentLevel", "int", "-5", "--data-dir=/tmp/d"});
  ASSERT_EQ(set.error, "");
  EXPECT_EQ(set.options.save.action, Action::Set);
  EXPECT_EQ(set.options.save.key, "CurrentLevel");
  // std::get throws if the variant holds another type, so this checks that TYPE chose the
  // alternative as well as that the number is right.
  EXPECT_EQ(std::get<int32_t>(set.options.save.value), -5);
  EXPECT_EQ(set.options.dataDir, std::filesystem::path("/tmp/d"));
  // The largest 64-bit value, 2^64 − 1: reading it through a signed integer or a double would not
  // give it back exactly.
  EXPECT_EQ(std::get<uint64_t>(ParseCommandLine({"save", "set", "g", "uint64", "18446744073709551615"})
                                   .options.save.value),
            18446744073709551615ull);
  EXPECT_FALSE(std::get<bool>(ParseCommandLine({"save", "set", "s", "bool", "false"}).options.save.value));
  // 0.5 has an exact binary form, so plain equality is enough here.
  EXPECT_EQ(std::get<float>(ParseCommandLine({"save", "set", "f", "float", "0.5"}).options.save.value), 0.5f);
  // Below the normal range a float still holds it, with fewer digits.
  EXPECT_GT(std::get<float>(ParseCommandLine({"save", "set", "f", "float", "1e-40"}).options.save.value), 0.0f);
}

// Covers the command with and without files, then its errors: no action, an unknown action, and an
// empty assets folder.
TEST(CommandLine, ReadsTheLevelsCommand) {
  using Action = haulhold::app::LevelsCommand::Action;
  auto shipped = ParseCommandLine({"levels", "check"});
  ASSERT_EQ(shipped.error, "");
  EXPECT_EQ(shipped.options.levels.action, Action::Check);
  // An empty list is the parser's way of saying that no files were named; it is not an error.
  EXPECT_TRUE(shipped.options.levels.files.empty());
  // The option sits between two files on purpose: its value must not land in the file list, and
  // the files must keep their order.
  auto named = ParseCommandLine({"levels", "check", "a.json", "--assets", "/tmp/assets", "b/c.json"});
  ASSERT_EQ(named.error, "");
  EXPECT_EQ(named.options.levels.files, (std::vector<std::filesystem::path>{"a.json", "b/c.json"}));
  EXPECT_EQ(named.options.assetsDir, std::filesystem::path("/tmp/assets"));
  EXPECT_EQ(ParseCommandLine({"levels"}).error, "levels needs check");
  EXPECT_EQ(ParseCommandLine({"levels", "fix"}).error, "unknown command 'levels fix'");
  EXPECT_EQ(ParseCommandLine({"--assets="}).error, "--assets needs a folder");
}

// A plain substring search, so it proves that the text appears but not that its description is
// right. The list is kept by hand: a new option is covered only once it is added here.
TEST(CommandLine, UsageListsEveryOption) {
  std::string usage = haulhold::app::Usage();
  for (const char* flag : {"--help", "--version", "--data-dir", "--seed", "--headless", "--frames", "--verbose", "--size",
                           "--fullscreen", "--screenshot", "--stats", "--scene", "--autoplay", "--levels", "--sandbox", "save show", "save set KEY TYPE VALUE",
                           "save reset", "--assets", "levels check [FILE...]"})
    EXPECT_NE(usage.find(flag), std::string::npos) << flag;
}

}  // namespace
