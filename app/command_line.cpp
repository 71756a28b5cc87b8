#include "app/command_line.h"

#include <charconv>
#include <string_view>

namespace haulhold::app {

namespace {

template <class T>
bool ParseNumber(std::string_view text, T& out) {
  if (text.empty()) return false;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

}  // namespace

std::string Usage() {
  return "Usage: haulhold [options]\n"
         "\n"
         "Carry wood, stone and brick to your team's buildings and grow a tower whose\n"
         "territory swallows the enemy's.\n"
         "\n"
         "Options:\n"
         "  --help            show this text and exit\n"
         "  --version         print the version and exit\n"
         "  --data-dir DIR    keep saves and settings in DIR (default:\n"
         "                    $XDG_DATA_HOME/haulhold or ~/.local/share/haulhold)\n"
         "  --seed N          seed the game's random draws with N (0 to 2^64-1)\n"
         "  --headless        run without a window or sound\n"
         "  --frames N        stop after N frames (N >= 1) and print a summary\n"
         "  --size WxH        the window's size in pixels (default 540x960)\n"
         "  --fullscreen      start in fullscreen (F11 switches)\n"
         "  --screenshot FILE render the frames, write the last one to FILE as a PNG, exit\n"
         "  --stats           print each frame's draw calls, triangles and build time\n"
         "  --scene NAME      run a scene of the catalogue instead of the game (--scene list)\n"
         "  --verbose         print debug lines too\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    std::string_view value;
    bool inlineValue = false;
    if (arg.starts_with("--")) {
      if (size_t eq = arg.find('='); eq != std::string_view::npos) {
        value = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
        inlineValue = true;
      }
    }
    auto takeValue = [&](std::string_view name) -> bool {
      if (inlineValue) return true;
      if (i + 1 >= args.size()) {
        r.error = std::string(name) + " needs a value";
        return false;
      }
      value = args[++i];
      return true;
    };
    auto noValue = [&](std::string_view name) -> bool {
      if (!inlineValue) return true;
      r.error = std::string(name) + " takes no value";
      return false;
    };

    if (arg == "--help" || arg == "-h") {
      if (!noValue(arg)) return r;
      o.help = true;
    } else if (arg == "--version") {
      if (!noValue(arg)) return r;
      o.version = true;
    } else if (arg == "--headless") {
      if (!noValue(arg)) return r;
      o.headless = true;
    } else if (arg == "--verbose") {
      if (!noValue(arg)) return r;
      o.verbose = true;
    } else if (arg == "--data-dir") {
      if (!takeValue(arg)) return r;
      if (value.empty()) {
        r.error = "--data-dir needs a folder";
        return r;
      }
      o.dataDir = std::filesystem::path(std::string(value));
    } else if (arg == "--seed") {
      if (!takeValue(arg)) return r;
      uint64_t seed = 0;
      if (!ParseNumber(value, seed)) {
        r.error = "--seed expects a whole number from 0 to 18446744073709551615, not '" + std::string(value) + "'";
        return r;
      }
      o.seed = seed;
    } else if (arg == "--frames") {
      if (!takeValue(arg)) return r;
      int frames = 0;
      if (!ParseNumber(value, frames) || frames < 1) {
        r.error = "--frames expects a whole number of at least 1, not '" + std::string(value) + "'";
        return r;
      }
      o.frames = frames;
    } else if (arg == "--fullscreen") {
      if (!noValue(arg)) return r;
      o.fullscreen = true;
    } else if (arg == "--stats") {
      if (!noValue(arg)) return r;
      o.stats = true;
    } else if (arg == "--size") {
      if (!takeValue(arg)) return r;
      size_t x = value.find('x');
      int w = 0, h = 0;
      if (x == std::string_view::npos || !ParseNumber(value.substr(0, x), w) || !ParseNumber(value.substr(x + 1), h) ||
          w < 1 || h < 1 || w > 16384 || h > 16384) {
        r.error = "--size expects WIDTHxHEIGHT in pixels (1 to 16384 each), not '" + std::string(value) + "'";
        return r;
      }
      o.width = w;
      o.height = h;
    } else if (arg == "--screenshot") {
      if (!takeValue(arg)) return r;
      if (value.empty()) {
        r.error = "--screenshot needs a file name";
        return r;
      }
      o.screenshot = std::filesystem::path(std::string(value));
    } else if (arg == "--scene") {
      if (!takeValue(arg)) return r;
      if (value.empty()) {
        r.error = "--scene needs a name";
        return r;
      }
      o.scene = std::string(value);
    } else if (arg.starts_with("-")) {
      r.error = "unknown option '" + std::string(arg) + "'";
      return r;
    } else {
      o.command.emplace_back(arg);
    }
  }
  if (!o.command.empty()) {
    std::string words;
    for (const auto& w : o.command) words += (words.empty() ? "" : " ") + w;
    r.error = "unknown command '" + words + "'";
  }
  return r;
}

}  // namespace haulhold::app
