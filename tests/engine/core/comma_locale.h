#pragma once
// A locale with a German decimal comma, compiled from a few lines into a temporary
// folder: the C library's numbers follow it while a CommaLocale lives, and the user's
// locale (LC_ALL) names it while a UserLocale lives. The C locale comes back after.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "tests/support/temp_folder.h"

namespace hh_test {

class CommaLocaleFiles {
 public:
  CommaLocaleFiles() {
    const auto source = folder_ / "comma.def";
    std::ofstream(source) << "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\nEND LC_NUMERIC\n";
    // -c: the other categories are left undefined on purpose (localedef warns and says 1).
    const std::string command =
        "localedef -c -i '" + source.string() + "' '" + (folder_ / "comma").string() + "' >/dev/null 2>&1";
    (void)std::system(command.c_str());
    ::setenv("LOCPATH", folder_.Path().c_str(), 1);
  }
  ~CommaLocaleFiles() { ::unsetenv("LOCPATH"); }
  CommaLocaleFiles(const CommaLocaleFiles&) = delete;
  CommaLocaleFiles& operator=(const CommaLocaleFiles&) = delete;

 private:
  TempFolder folder_;
};

// The process's C library formats numbers with the comma.
class CommaLocale {
 public:
  CommaLocale() {
    if (!std::setlocale(LC_NUMERIC, "comma"))
      ADD_FAILURE() << "localedef made no locale (it needs the locales package: scripts/install-deps)";
  }
  ~CommaLocale() { std::setlocale(LC_NUMERIC, "C"); }

 private:
  CommaLocaleFiles files_;
};

// The user's environment names `name` (LC_ALL), as a player's shell would; the comma
// locale is there to be named.
class UserLocale {
 public:
  explicit UserLocale(const char* name) {
    if (const char* was = std::getenv("LC_ALL")) previous_ = was;
    ::setenv("LC_ALL", name, 1);
  }
  ~UserLocale() {
    if (previous_) {
      ::setenv("LC_ALL", previous_->c_str(), 1);
    } else {
      ::unsetenv("LC_ALL");
    }
  }

 private:
  CommaLocaleFiles files_;
  std::optional<std::string> previous_;
};

}  // namespace hh_test
