/*
 * Turns the program's arguments into an Options record or a one-line error, without doing any of
 * the work asked for. ParseCommandLine reads the options in one pass and gathers the remaining
 * words as a command; after the loop it settles --sandbox against --scene and hands the command to
 * ParseCommand or ParseLevelsCommand. These return the reason as text, empty on success, and that
 * text becomes the result's error. Fields are filled as parsing goes, so the error has to be
 * looked at before the options are used.
 */
#include "app/command_line.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "engine/storage/nrbf/reader.h"

namespace haulhold::app {

namespace {

// True if the whole text is one number in T's range: "12x", "+5", an empty text and "-1" for an
// unsigned T are refused. After "12x" `out` already holds 12, so it means nothing when the result
// is false.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
  if (text.empty()) return false;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

// The value of `save set` in its type, or the reason it is not one.
std::string ParseSaveValue(const std::string& type, std::string_view text, SaveCommand& out) {
  // The text is quoted for the messages below. `out.value` and `out.type` are set once a text has
  // passed, so a refused one changes neither.
  const std::string quoted = "'" + std::string(text) + "'";
  if (type == "int") {
    int32_t v = 0;
    if (!ParseNumber(text, v)) return quoted + " is not an int (a whole number from -2147483648 to 2147483647)";
    out.value = v;
  } else if (type == "uint64") {
    uint64_t v = 0;
    if (!ParseNumber(text, v)) return quoted + " is not a uint64 (a whole number from 0 to 18446744073709551615)";
    out.value = v;
  } else if (type == "bool") {
    if (text != "true" && text != "false") return quoted + " is not a bool (true or false)";
    out.value = text == "true";
  } else if (type == "float") {
    float v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars moves past a number that is out of range too, so this tells "1e39" from a text
    // that is no number.
    const bool whole = !text.empty() && ptr == text.data() + text.size();
    if (whole && ec == std::errc::result_out_of_range) {
      // A number all the same, only beyond what a float holds: say which way.
      const double d = std::strtod(std::string(text).c_str(), nullptr);
      // The error code is the same at both ends of the range, so the double decides: "1e39" is
      // above 1 and too large, "1e-50" is below it and too small.
      if (std::fabs(d) > 1) return quoted + " is too large for a float (at most 3.4028235e38)";
      return quoted + " is too small for a float: it would be stored as 0 (the smallest above 0 is 1e-45)";
    }
    // from_chars also accepts "inf" and "nan", which the finite test turns away.
    if (!whole || ec != std::errc() || !std::isfinite(v))
      return quoted + " is not a float (a finite number such as 2.5)";
    out.value = v;
  } else {
    return "unknown type '" + type + "' (int, uint64, bool or float)";
  }
  out.type = type;
  return {};
}

// The words of a command, checked.
std::string ParseCommand(const std::vector<std::string>& words, SaveCommand& save) {
  // Joined for the messages about unknown commands. `words` must have at least one entry, which
  // the caller checks.
  std::string all;
  for (const auto& w : words) all += (all.empty() ? "" : " ") + w;
  if (words[0] != "save") return "unknown command '" + all + "'";
  if (words.size() == 1) return "save needs show, set or reset";
  const std::string& verb = words[1];
  if (verb == "show" || verb == "reset") {
    if (words.size() > 2) return "save " + verb + " takes nothing more, not '" + words[2] + "'";
    save.action = verb == "show" ? SaveCommand::Action::Show : SaveCommand::Action::Reset;
    return {};
  }
  if (verb != "set") return "unknown command '" + all + "'";
  if (words.size() < 5) return "save set needs KEY TYPE VALUE";
  if (words.size() > 5) return "save set takes KEY TYPE VALUE and nothing more, not '" + words[5] + "'";
  save.key = words[2];
  if (save.key.empty() || !engine::nrbf::IsValidUtf8(save.key)) return "save set needs a KEY of UTF-8 text";
  // Stores value and type in `save`; the action follows at the end, once all checks have passed.
  if (std::string error = ParseSaveValue(words[3], words[4], save); !error.empty()) return "save set: " + error;
  // The library reads its commit time as a float; any other type would stop every later commit.
  if (save.key == "KovoCommitTimestamp" && save.type != "float")
    return "save set: KovoCommitTimestamp is the library's commit time and must stay a float";
  save.action = SaveCommand::Action::Set;
  return {};
}

std::string ParseLevelsCommand(const std::vector<std::string>& words, LevelsCommand& levels) {
  if (words.size() == 1) return "levels needs check";
  if (words[1] != "check") return "unknown command 'levels " + words[1] + "'";
  levels.action = LevelsCommand::Action::Check;
  // With just "levels check" the range is empty, and so is the list of files. Whether the files
  // exist is not looked at here.
  levels.files.assign(words.begin() + 2, words.end());
  return {};
}

}  // namespace

// The ranges in this text are written by hand, so a limit changed in ParseCommandLine has to be
// changed here too.
std::string Usage() {
  return "Usage: haulhold [options] [save show | save set KEY TYPE VALUE | save reset]\n"
         "       haulhold [--assets DIR] levels check [FILE...]\n"
         "\n"
         "Carry wood, stone and brick to your team's buildings and grow a tower whose\n"
         "territory swallows the enemy's.\n"
         "\n"
         "Options:\n"
         "  --help            show this text and exit\n"
         "  --version         print the version and exit\n"
         "  --data-dir DIR    keep saves and settings in DIR (default:\n"
         "                    $XDG_DATA_HOME/haulhold or ~/.local/share/haulhold)\n"
         "  --assets DIR      read game.json and levels/ from DIR (default: the source tree's assets/)\n"
         "  --seed N          seed the game's random draws with N (0 to 2^64-1)\n"
         "  --headless        run without a window or sound\n"
         "  --autoplay        the game plays itself, the windows too (without a display, it\n"
         "                    always does)\n"
         "  --levels N        play N levels, each through its result windows, and stop at the\n"
         "                    next one's main menu; one line per level and a summary\n"
         "  --sandbox         the sandbox scene (the same as --scene sandbox)\n"
         "  --frames N        stop after N frames (N >= 1) and print a summary\n"
         "  --size WxH        the window's size in pixels (default 540x960)\n"
         "  --fullscreen      start in fullscreen (F11 switches)\n"
         "  --screenshot FILE render the frames, write the last one to FILE as a PNG, exit\n"
         "  --stats           print each frame's draw calls, triangles and build time\n"
         "  --scene NAME      run a scene of the catalogue instead of the game (--scene list)\n"
         "  --verbose         print debug lines too\n"
         "\n"
         "Commands (on the save file \"main.kv\" in the data folder):\n"
         "  save show                print every key with its type and value, as JSON\n"
         "  save set KEY TYPE VALUE  write one value; TYPE is int, uint64, bool or float\n"
         "  save reset               delete the save file, as the Delete key does in the game\n"
         "\n"
         "Commands on the level files (game.json and levels/ in the assets folder):\n"
         "  levels check [FILE...]   check game.json and every template its catalogue names, or\n"
         "                           the named files; one line per file, status 1 if any is bad\n";
}

// Stops at the first bad word and returns with the error set and the options read so far. Options
// may stand before or after the command's words, and the last of a repeated option counts.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  for (size_t i = 0; i < args.size(); ++i) {
    // KEY, TYPE and VALUE of `save set` are taken as they come: a VALUE of "-5" is no option.
    if (o.command.size() >= 2 && o.command.size() < 5 && o.command[0] == "save" && o.command[1] == "set") {
      // In "save set coins int -5" the three words after "set" come through here, and even
      // "--help" would be taken as one of them. A sixth word is parsed like any other again, so a
      // plain one ends in ParseCommand's "nothing more" error.
      o.command.push_back(args[i]);
      continue;
    }
    std::string_view arg = args[i];
    std::string_view value;
    bool inlineValue = false;
    // Words with two dashes are split at the first "=": "--data-dir=a=b" gives "a=b". A plain word
    // keeps its "=".
    if (arg.starts_with("--")) {
      if (size_t eq = arg.find('='); eq != std::string_view::npos) {
        value = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
        inlineValue = true;
      }
    }
    // Gives the text after "=" or else the next word, and moves `i` on so that the loop skips it.
    // The next word is taken even when it starts with a dash. "--seed=" counts as given but empty,
    // so the options still check their values.
    auto takeValue = [&](std::string_view name) -> bool {
      if (inlineValue) return true;
      if (i + 1 >= args.size()) {
        r.error = std::string(name) + " needs a value";
        return false;
      }
      value = args[++i];
      return true;
    };
    // Refuses "--headless=1" rather than ignoring the "=1".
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
    } else if (arg == "--autoplay") {
      if (!noValue(arg)) return r;
      o.autoplay = true;
    } else if (arg == "--sandbox") {
      if (!noValue(arg)) return r;
      o.sandbox = true;
    } else if (arg == "--data-dir") {
      if (!takeValue(arg)) return r;
      if (value.empty()) {
        r.error = "--data-dir needs a folder";
        return r;
      }
      o.dataDir = std::filesystem::path(std::string(value));
    } else if (arg == "--assets") {
      if (!takeValue(arg)) return r;
      if (value.empty()) {
        r.error = "--assets needs a folder";
        return r;
      }
      o.assetsDir = std::filesystem::path(std::string(value));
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
    } else if (arg == "--levels") {
      if (!takeValue(arg)) return r;
      int levels = 0;
      if (!ParseNumber(value, levels) || levels < 1 || levels > 1000000) {
        r.error = "--levels expects a whole number from 1 to 1000000, not '" + std::string(value) + "'";
        return r;
      }
      o.playLevels = levels;
    } else if (arg == "--fullscreen") {
      if (!noValue(arg)) return r;
      o.fullscreen = true;
    } else if (arg == "--stats") {
      if (!noValue(arg)) return r;
      o.stats = true;
    } else if (arg == "--size") {
      if (!takeValue(arg)) return r;
      // Cut at the first "x": "540x960" gives 540 and 960, and "540x960x2" fails because "960x2"
      // is not a whole number.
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
      // Has to follow the known options. A word with a single dash ends here too, so a level file
      // whose name starts with "-" needs a path before it, such as "./-a".
      r.error = "unknown option '" + std::string(arg) + "'";
      return r;
    } else {
      o.command.emplace_back(arg);
    }
  }
  // Settled after the loop so that the order of the two does not matter; "--sandbox --scene
  // sandbox" agrees and passes.
  if (o.sandbox && !o.scene.empty() && o.scene != "sandbox") {
    r.error = "--sandbox and --scene " + o.scene + ": choose one";
    return r;
  }
  if (o.sandbox) o.scene = "sandbox";
  // The test for an empty command is what lets words[0] be read. This runs with --help as well, so
  // a bad command next to it still sets the error.
  if (!o.command.empty())
    r.error = o.command[0] == "levels" ? ParseLevelsCommand(o.command, o.levels) : ParseCommand(o.command, o.save);
  return r;
}

}  // namespace haulhold::app
