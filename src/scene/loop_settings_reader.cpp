/*
 * Lays the optional sections of the game's settings over a GameSettings that already holds usable
 * values. ReadLoopSettings finds each section in the root object and either reads it in place or
 * passes it to a helper, which names the permitted keys and reads each value with its limits. A
 * list or range that fails to read gives no value, and the lists then fall back to what the
 * settings held. Errors are not returned but gathered in the one Reader that all helpers share, so
 * the caller has to check it before it uses the settings.
 */
#include "scene/loop_settings_reader.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "art/art_names.h"

namespace haulhold {

namespace {

using data::Fields;
using data::FloatIn;
using data::IntIn;
using data::Json;
using data::Optional;
using data::Range;
using data::Reader;

// The largest int, because WholeRange is filled from ints: a larger bound is refused while reading
// instead of being cut by the casts in ReadRange.
constexpr int kMaxGold = std::numeric_limits<int>::max();

// [min, max) with 0 <= min < max.
std::optional<WholeRange> ReadRange(Reader& r, const Json& v, const std::string& p) {
  // After an earlier error nothing more is read, so the first error is not followed by others from
  // here.
  if (!r.Ok()) return std::nullopt;
  constexpr std::string_view what = "a range [min, max) of whole numbers, 0 <= min < max";
  if (!v.is_array() || v.size() != 2) {
    r.Expected(p, what, v);
    return std::nullopt;
  }
  // Each bound is read under its own pointer, so a bad max in /rewards/level is reported at
  // /rewards/level/1, not at the whole range.
  auto min = data::ReadInteger(r, v[0], data::Child(p, 0), 0, kMaxGold);
  auto max = data::ReadInteger(r, v[1], data::Child(p, 1), 0, kMaxGold);
  if (!min || !max) return std::nullopt;
  // Equal bounds are refused too, since they leave nothing to draw: [5, 5] is an error, while [5,
  // 6] is accepted and can only give 5.
  if (*min >= *max) {
    r.Expected(p, std::string(what) + " (the draw excludes max, so it must lie above min)", v);
    return std::nullopt;
  }
  return WholeRange{static_cast<int>(*min), static_cast<int>(*max)};
}

// Goes in brackets after what was expected, as in "an array of words (at least one: the game draws
// from it)".
constexpr std::string_view kDrawn = "at least one: the game draws from it";

// An array of at least `least` items, each read by `item`; `what` says what it holds
// and `why` why it needs that many.
template <class T, class ReadItem>
std::optional<std::vector<T>> ReadNonEmpty(Reader& r, const Json& v, const std::string& p, size_t least,
                                           std::string_view what, std::string_view why, ReadItem item) {
  const Json* list = data::ReadArray(r, v, p, what);
  if (list == nullptr) return std::nullopt;
  // Too few items is an error of the whole array, so it is reported at `p` and not at an item.
  // With `least` 3, an array of two numbers stops here before either is read.
  if (list->size() < least) {
    r.Expected(p, std::string(what) + " (" + std::string(why) + ")", v);
    return std::nullopt;
  }
  std::vector<T> out;
  for (size_t i = 0; i < list->size(); ++i) {
    std::optional<T> value = item(r, (*list)[i], data::Child(p, i));
    // One bad item drops those already read. The caller's value_or then keeps its old list whole,
    // never a mix of old and new items.
    if (!value) return std::nullopt;
    out.push_back(*value);
  }
  return out;
}

// Builds the list of choices for an error text: names a and b give "a", "b" with the quotes. The
// comma is left out only while the text is still empty, so no names give an empty text.
template <class Names>
std::string OneOf(const Names& names) {
  std::string text;
  for (const auto& n : names) text += (text.empty() ? "\"" : ", \"") + std::string(n) + "\"";
  return text;
}

// A name from `names`.
template <class Names>
auto NameIn(const Names& names, std::string_view kind) {
  // `names` is captured by reference and `kind` is a view, so both must outlive the returned
  // reader. The callers here pass arrays of the art's names and string literals.
  return [&names, kind](Reader& r, const Json& v, const std::string& p) -> std::optional<std::string> {
    const std::string what = std::string(kind) + ": " + OneOf(names);
    auto text = data::ReadText(r, v, p, what);
    if (!text) return std::nullopt;
    // The match is exact, including case. A failure lists every permitted name, so the data's
    // author can pick one from the message.
    if (std::find(std::begin(names), std::end(names), *text) == std::end(names)) {
      r.Expected(p, what, v);
      return std::nullopt;
    }
    return text;
  };
}

// Fixes the alpha choice in advance, which leaves the three-argument form that Optional and
// ReadNonEmpty call. The windows' colours pass true, the praise colours false.
auto Colour(bool alpha) {
  return [alpha](Reader& r, const Json& v, const std::string& p) { return data::ReadColor(r, v, p, alpha); };
}

void ReadFlow(Reader& r, const Json& v, FlowSettings& flow) {
  Fields f(r, v, "/flow", "the level cycle's rules, an object",
           {"enableChest", "showChestEachNthLevel", "enableBonusLevel", "bonusLevelEachNthLevel",
            "delayAfterLevelComplete"});
  // Every Nth level: N = 0 would divide by zero, a negative N is no rule.
  constexpr int64_t kMaxN = 1000000;
  // Each setting passes its own current value as the fallback, so the defaults live in
  // FlowSettings and are not repeated here.
  flow.enableChest = Optional<bool>(f, "enableChest", flow.enableChest, data::ReadBool);
  flow.showChestEachNthLevel = Optional<int>(f, "showChestEachNthLevel", flow.showChestEachNthLevel, IntIn(1, kMaxN));
  flow.enableBonusLevel = Optional<bool>(f, "enableBonusLevel", flow.enableBonusLevel, data::ReadBool);
  flow.bonusLevelEachNthLevel =
      Optional<int>(f, "bonusLevelEachNthLevel", flow.bonusLevelEachNthLevel, IntIn(1, kMaxN));
  // The third member excludes the lower bound. It is false here, so a delay of 0 is accepted; the
  // ranges described as "above 0" set it to true. The text must be kept in step with the numbers,
  // as it is what the error shows.
  static constexpr Range kDelay{0, 600, false, false, "a number of seconds from 0 to 600"};
  flow.delayAfterLevelComplete =
      Optional<float>(f, "delayAfterLevelComplete", flow.delayAfterLevelComplete, FloatIn(kDelay));
}

void ReadRewards(Reader& r, const Json& v, RewardSettings& rewards) {
  Fields f(r, v, "/rewards", "the gold rewards, an object", {"level", "adMultiplier", "chest"});
  // ReadRange already has the form Optional expects of a reader, so it is passed as it stands; the
  // multiplier gets the same bounds as the gold.
  rewards.level = Optional<WholeRange>(f, "level", rewards.level, ReadRange);
  rewards.adMultiplier = Optional<WholeRange>(f, "adMultiplier", rewards.adMultiplier, ReadRange);
  rewards.chest = Optional<WholeRange>(f, "chest", rewards.chest, ReadRange);
}

void ReadWindows(Reader& r, const Json& v, WindowTimings& w) {
  Fields f(r, v, "/windows", "the windows, an object", {"animTime", "countTime", "buttonScale", "shakePower", "colors"});
  // An animation of no length never shows the window (nor ends its close).
  static constexpr Range kSeconds{0, 60, true, false, "a number of seconds above 0, at most 60"};
  w.animTime = Optional<float>(f, "animTime", w.animTime, FloatIn(kSeconds));
  w.countTime = Optional<float>(f, "countTime", w.countTime, FloatIn(kSeconds));
  // Read by hand because one array fills two separate fields: [0.9, 1.1] sets pressedScale to 0.9
  // and popScale to 1.1.
  if (const Json* scale = f.Find("buttonScale")) {
    static constexpr Range kScale{0, 10, true, false, "a scale above 0, at most 10"};
    const std::string at = f.At("buttonScale");
    // The shape is checked before the items are indexed, since [0] and [1] exist only in an array
    // of two. After an earlier error neither branch runs.
    if (r.Ok() && !(scale->is_array() && scale->size() == 2)) {
      r.Expected(at, "[pressed, pop]: the button's scale while pressed and at its release", *scale);
    } else if (r.Ok()) {
      // Each half falls back to its own old value, and its error names the item, such as
      // /windows/buttonScale/0.
      w.pressedScale = data::ReadFloat(r, (*scale)[0], data::Child(at, 0), kScale).value_or(w.pressedScale);
      w.popScale = data::ReadFloat(r, (*scale)[1], data::Child(at, 1), kScale).value_or(w.popScale);
    }
  }
  static constexpr Range kDegrees{0, 180, false, false, "degrees from 0 to 180"};
  w.shakePower = Optional<float>(f, "shakePower", w.shakePower, FloatIn(kDegrees));
  if (const Json* colors = f.Find("colors")) {
    // The colours are an object of their own, with their own list of permitted keys and pointers
    // under /windows/colors.
    Fields c(r, *colors, f.At("colors"), "the windows' colours, an object",
             {"dimmer", "panel", "title", "label", "primary", "secondary", "warning", "pressed", "inactive"});
    WindowColors& k = w.colors;
    // The pairs hold addresses of the members, so writing through `colour` changes `w` itself. A
    // new colour needs its key both here and in the list given to Fields above.
    for (auto [key, colour] : {std::pair{"dimmer", &k.dimmer}, std::pair{"panel", &k.panel},
                               std::pair{"title", &k.title}, std::pair{"label", &k.label},
                               std::pair{"primary", &k.primary}, std::pair{"secondary", &k.secondary},
                               std::pair{"warning", &k.warning}, std::pair{"pressed", &k.pressed},
                               std::pair{"inactive", &k.inactive}})
      *colour = Optional<engine::Color>(c, key, *colour, Colour(true));
  }
}

void ReadSounds(Reader& r, const Json& v, SoundSettings& sounds) {
  Fields f(r, v, "/sounds", "the sound effects, an object", {"levelComplete", "coins", "fireworks"});
  // One reader serves all three lists, so they accept the same sound names.
  const auto clip = NameIn(kSoundNames, "a sound of the art");
  for (auto [key, list] : {std::pair{"levelComplete", &sounds.levelComplete}, std::pair{"coins", &sounds.coins},
                           std::pair{"fireworks", &sounds.fireworks}}) {
    // An absent key leaves the list alone, but an empty array is an error: it does not switch the
    // sound off.
    if (const Json* names = f.Find(key))
      *list = ReadNonEmpty<std::string>(r, *names, f.At(key), 1, "an array of sound names", kDrawn, clip).value_or(*list);
  }
}

void ReadFireworks(Reader& r, const Json& v, FireworksData& fw) {
  Fields f(r, v, "/fireworks", "the fireworks, an object", {"count", "delay", "distanceFromCamera", "worldRadius"});
  // 0 is endless in the effect, and nothing in the chest's flow would stop it.
  fw.count = Optional<int>(f, "count", fw.count, IntIn(1, 1000));
  // A delay of 0 is allowed, unlike the count, which starts at 1.
  static constexpr Range kDelay{0, 60, false, false, "a number of seconds from 0 to 60"};
  fw.delay = Optional<float>(f, "delay", fw.delay, FloatIn(kDelay));
  fw.distanceFromCamera = Optional<float>(f, "distanceFromCamera", fw.distanceFromCamera, FloatIn(data::kPositive));
  fw.worldRadius = Optional<float>(f, "worldRadius", fw.worldRadius, FloatIn(data::kNonNegative));
}

}  // namespace

// The sections are direct children of the root, which is why their pointers are written out as
// "/flow" or "/stars". A renamed section needs its key, its pointer and the caller's list of root
// keys changed together.
void ReadLoopSettings(const Fields& root, GameSettings& s) {
  Reader& r = root.reader();
  if (const Json* v = root.Find("flow")) ReadFlow(r, *v, s.flow);
  if (const Json* v = root.Find("rewards")) ReadRewards(r, *v, s.rewards);
  if (const Json* v = root.Find("windows")) ReadWindows(r, *v, s.windows);
  if (const Json* v = root.Find("stars")) {
    // The completed window shows three stars; each needs its threshold.
    static constexpr Range kShare{0, 1, false, false, "a number from 0 to 1"};
    // Three is a minimum, and further thresholds are kept. [0.2, 0.5] is refused for its length,
    // while [0.2, 0.5, 1] passes, as both 0 and 1 are inside the range.
    s.stars = ReadNonEmpty<float>(r, *v, "/stars", 3, "an array of the stars' thresholds",
                                  "at least three: the completed window shows three stars", FloatIn(kShare))
                  .value_or(s.stars);
  }
  if (const Json* v = root.Find("slot")) {
    Fields f(r, *v, "/slot", "the slot's reel, an object", {"loopTime", "spinTime"});
    // A pass of no length would spin for ever.
    static constexpr Range kLoop{0, 60, true, false, "a number of seconds above 0, at most 60"};
    // Unlike loopTime, spinTime may be 0.
    static constexpr Range kSpin{0, 60, false, false, "a number of seconds from 0 to 60"};
    s.slot.loopTime = Optional<float>(f, "loopTime", s.slot.loopTime, FloatIn(kLoop));
    s.slot.spinTime = Optional<float>(f, "spinTime", s.slot.spinTime, FloatIn(kSpin));
  }
  if (const Json* v = root.Find("shop")) {
    Fields f(r, *v, "/shop", "the shop, an object", {"eachNthLevel", "firstPrice", "priceStep"});
    // 0 is accepted here, unlike the Nth-level settings in ReadFlow, so code that uses this value
    // must test it before dividing by it.
    s.shop.eachNthLevel = Optional<int>(f, "eachNthLevel", s.shop.eachNthLevel, IntIn(0, 1000000));
    // Prices are unsigned 64-bit amounts with their own reader, so kMaxGold does not limit them.
    s.shop.firstPrice = Optional<uint64_t>(f, "firstPrice", s.shop.firstPrice, data::ReadAmount);
    s.shop.priceStep = Optional<uint64_t>(f, "priceStep", s.shop.priceStep, data::ReadAmount);
  }
  if (const Json* v = root.Find("praise")) {
    Fields f(r, *v, "/praise", "the praise texts, an object", {"words", "colors"});
    if (const Json* words = f.Find("words"))
      s.praise.words = ReadNonEmpty<std::string>(r, *words, f.At("words"), 1, "an array of words", kDrawn,
                                                 [](Reader& rr, const Json& vv, const std::string& pp) {
                                                   // Wraps ReadText to supply the expected text, a
                                                   // fourth argument that ReadNonEmpty does not pass to
                                                   // its item readers.
                                                   return data::ReadText(rr, vv, pp, "a word, not empty");
                                                 })
                           .value_or(s.praise.words);
    // Words and colours are read separately, so the file may give one and keep the default of the
    // other, and the two lists may differ in length.
    if (const Json* colors = f.Find("colors"))
      s.praise.colors = ReadNonEmpty<engine::Color>(r, *colors, f.At("colors"), 1, "an array of colours", kDrawn,
                                                    Colour(false))
                            .value_or(s.praise.colors);
  }
  if (const Json* v = root.Find("sounds")) ReadSounds(r, *v, s.sounds);
  if (const Json* v = root.Find("fireworks")) ReadFireworks(r, *v, s.fireworks);
  // The order in the file is kept, which matters because the themes are taken in turn. Repeated
  // names are not refused.
  if (const Json* v = root.Find("themes"))
    s.themes = ReadNonEmpty<std::string>(r, *v, "/themes", 1, "an array of colour themes",
                                         "at least one: each won level takes the next",
                                         NameIn(kThemeNames, "a colour theme of the art"))
                   .value_or(s.themes);
  // The file nests the delay in an object, while GameSettings holds it directly as vibrationDelay.
  if (const Json* v = root.Find("vibration")) {
    Fields f(r, *v, "/vibration", "the vibration, an object", {"delay"});
    static constexpr Range kDelay{0, 10, false, false, "a number of seconds from 0 to 10"};
    s.vibrationDelay = Optional<float>(f, "delay", s.vibrationDelay, FloatIn(kDelay));
  }
}

}  // namespace haulhold
