#include "app/command_line.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using haulhold::app::ParseCommandLine;

TEST(CommandLine, ReadsEveryOptionInBothForms) {
  auto r = ParseCommandLine({"--headless", "--frames", "120", "--seed=42", "--data-dir", "/tmp/x", "--verbose"});
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(r.options.frames, 120);
  EXPECT_EQ(r.options.seed, 42u);
  EXPECT_EQ(r.options.dataDir, std::filesystem::path("/tmp/x"));
  EXPECT_TRUE(r.options.verbose);
}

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
  auto defaults = ParseCommandLine({});
  EXPECT_EQ(defaults.options.width, 540);
  EXPECT_EQ(defaults.options.height, 960);
}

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
      {{"--size", "540"}, "--size expects WIDTHxHEIGHT in pixels (1 to 16384 each), not '540'"},
      {{"--size=0x960"}, "--size expects WIDTHxHEIGHT in pixels (1 to 16384 each), not '0x960'"},
      {{"--size", "540x-9"}, "--size expects WIDTHxHEIGHT in pixels (1 to 16384 each), not '540x-9'"},
      {{"--screenshot="}, "--screenshot needs a file name"},
      {{"--scene"}, "--scene needs a value"},
      {{"--stats=1"}, "--stats takes no value"},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseCommandLine(c.args).error, c.error);
}

TEST(CommandLine, UsageListsEveryOption) {
  std::string usage = haulhold::app::Usage();
  for (const char* flag : {"--help", "--version", "--data-dir", "--seed", "--headless", "--frames", "--verbose", "--size",
                           "--fullscreen", "--screenshot", "--stats", "--scene"})
    EXPECT_NE(usage.find(flag), std::string::npos) << flag;
}

}  // namespace
