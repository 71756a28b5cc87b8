/*
 * Turns JSON text into plain level and settings structs, or into an error that names the file, the
 * field and the trouble. The Load functions get the text through ReadDataFile and pass it to
 * ReadWith, which parses it and runs a tree of small readers that share one Reader, where the
 * failure is kept. Data is handed out only if that Reader holds no failure at the end. A level
 * whose fields read well then goes through CheckLevel for the rules between fields. LoadGameData
 * reads the settings first, because their catalogue names the level files.
 */
#include "scene/level_loader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <system_error>
#include <utility>

#include "scene/data_reader.h"
#include "scene/loop_settings_reader.h"

namespace haulhold {

namespace {

using data::Fields;
using data::FloatIn;
using data::IntIn;
using data::Json;
using data::Optional;
using data::Range;
using data::Reader;
using data::Required;

// Half of this is also the largest lake radius, 500. The messages of both ranges spell the numbers
// out by hand, so a change here has to be carried over to them.
constexpr float kMaxIslandSide = 1000;
// Three backpack sides of 1000 multiply to 1,000,000,000 slots, which a 32-bit int still holds. At
// 1291 a side the product would pass 2,147,483,647 and overflow in Slots().
constexpr int kMaxCount = 1000;  // decorations, backpack slots along one side
// The message for `count` in ReadScatter writes this number out, so the two change together.
constexpr int kMaxScatterPerRule = 5000;
constexpr int kMaxScatterInAll = 20000;
// A bot's return step ends within this distance of its tower; its agent must stop closer.
constexpr float kBotArrival = 0.1f;
// The fewest items a bot goes home with.
constexpr int kBotLoad = 5;

// Used for error messages alone. The names accepted come from FractionName, so a new fraction has
// to be added here as well or the message would leave it out.
constexpr std::string_view kFractionText =
    "a fraction: \"Blue\", \"Red\", \"Green\", \"Orange\", \"Violet\", \"Cyan\", \"Magenta\" or \"Yellow\"";
constexpr std::string_view kCurrencyText = "a currency: \"wood\", \"stone\" or \"brick\"";

// A name's place in this list is its fraction number, and ReadFraction returns the chosen index as
// it stands. The order must therefore stay that of FractionName, 0 upwards.
std::vector<std::string_view> FractionNames() {
  std::vector<std::string_view> names;
  for (int i = 0; i < kDataFractionCount; ++i) names.push_back(FractionName(i));
  return names;
}

// The chosen index is cast straight to CurrencyType by the callers, which works while the enum's
// values run 0, 1, 2 in the same order as the names.
std::vector<std::string_view> CurrencyNames() {
  std::vector<std::string_view> names;
  for (int i = 0; i < kDataCurrencyCount; ++i) names.push_back(CurrencyName(static_cast<CurrencyType>(i)));
  return names;
}

// %g keeps six significant digits and drops trailing zeros, so 40 shows as "40" and 0.5 as "0.5".
// Even the longest result, such as "-3.40282e+38", fits the buffer easily.
std::string Number(float v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
  return buffer;
}

std::string Show(GroundPoint p) { return "[" + Number(p.x) + ", " + Number(p.z) + "]"; }

std::optional<uint32_t> ReadSeed(Reader& r, const Json& v, const std::string& p) {
  // The upper bound is 2^32 - 1, so the cast below cannot lose any bits of an accepted seed.
  auto i = data::ReadInteger(r, v, p, 0, 4294967295);
  if (!i) return std::nullopt;
  return static_cast<uint32_t>(*i);
}

std::optional<int> ReadFraction(Reader& r, const Json& v, const std::string& p) {
  // Built on the first call and kept, as the list is the same for each file read.
  static const std::vector<std::string_view> names = FractionNames();
  return data::ReadChoice(r, v, p, names, kFractionText);
}

std::optional<CurrencyType> ReadCurrency(Reader& r, const Json& v, const std::string& p) {
  static const std::vector<std::string_view> names = CurrencyNames();
  auto number = data::ReadChoice(r, v, p, names, kCurrencyText);
  if (!number) return std::nullopt;
  return static_cast<CurrencyType>(*number);
}

// One bad entry gives up the whole list. An empty array is no failure and comes back as an empty
// list: ReadBuilding refuses that for a building, while placed items and scatter rules accept it.
// Repeated fractions are kept as written.
std::optional<std::vector<int>> ReadFractionList(Reader& r, const Json& v, const std::string& p) {
  const Json* list = data::ReadArray(r, v, p, "an array of fractions");
  if (list == nullptr) return std::nullopt;
  std::vector<int> fractions;
  for (size_t i = 0; i < list->size(); ++i) {
    auto f = ReadFraction(r, (*list)[i], data::Child(p, i));
    if (!f) return std::nullopt;
    fractions.push_back(*f);
  }
  return fractions;
}

// Reads an array by calling `readItem` with each element and its pointer, such as "/bots/2". An
// optional key that is absent and an empty array both give an empty vector, so a caller that needs
// at least one entry has to test for that itself.
template <class T, class ReadItem>
std::vector<T> ReadList(const Fields& f, std::string_view key, bool required, std::string_view what,
                        ReadItem readItem) {
  std::vector<T> out;
  const Json* v = required ? f.Need(key, what) : f.Find(key);
  if (v == nullptr) return out;
  const Json* list = data::ReadArray(f.reader(), *v, f.At(key), what);
  if (list == nullptr) return out;
  // Stops after the first entry that leaves the reader failed. That entry is still appended, so
  // after a failure the vector may be cut short and end in a half-filled item; ReadWith discards
  // the whole value then.
  for (size_t i = 0; i < list->size() && f.reader().Ok(); ++i)
    out.push_back(readItem((*list)[i], data::Child(f.At(key), i)));
  return out;
}

// ---- the level template

LakeData ReadLake(Reader& r, const Json& v, const std::string& p) {
  // Checks the lake on its own only. Whether it fits its island and keeps clear of the other lakes
  // needs the finished island, so CheckIslands does that later.
  Fields f(r, v, p, "a lake, an object", {"center", "radius"});
  static constexpr Range kRadius{1, kMaxIslandSide / 2, false, false, "a number from 1 to 500"};
  LakeData lake;
  lake.center = Required<GroundPoint>(f, "center", "a position [x, z]", data::ReadPoint);
  lake.radius = Required<float>(f, "radius", kRadius.text, FloatIn(kRadius));
  return lake;
}

IslandData ReadIsland(Reader& r, const Json& v, const std::string& p) {
  Fields f(r, v, p, "an island, an object", {"width", "depth", "cornerRadius", "center", "lakes", "decorations", "seed"});
  // The two flags of a Range exclude its low and its high end. Here 0 itself is refused and 1000
  // is accepted; `kStopping` in ReadBot is the opposite case.
  static constexpr Range kSide{0, kMaxIslandSide, true, false, "a number above 0, at most 1000"};
  IslandData island;
  island.width = Required<float>(f, "width", kSide.text, FloatIn(kSide));
  island.depth = Required<float>(f, "depth", kSide.text, FloatIn(kSide));
  // The upper end depends on the two sides, so this range is built at run time and width and depth
  // must be read before it. A 40 by 60 island allows 0.5 to 20. A shorter side under 1 leaves no
  // radius that fits, since half of 0.8 is already below 0.5.
  const Range corner{0.5, std::min(island.width, island.depth) / 2.0, false, false,
                     "a number from 0.5 to half the island's shorter side"};
  island.cornerRadius = Required<float>(f, "cornerRadius", corner.text, FloatIn(corner));
  island.center = Optional<GroundPoint>(f, "center", {}, data::ReadPoint);
  island.lakes = ReadList<LakeData>(f, "lakes", false, "an array of lakes",
                                    [&](const Json& item, const std::string& at) { return ReadLake(r, item, at); });
  island.decorations = Optional<int>(f, "decorations", 0, IntIn(0, kMaxCount));
  island.seed = Optional<uint32_t>(f, "seed", 1u, ReadSeed);
  return island;
}

BridgeData ReadBridge(Reader& r, const Json& v, const std::string& p) {
  Fields f(r, v, p, "a bridge, an object", {"from", "to", "width"});
  static constexpr Range kWidth{2, 10, false, false, "a number from 2 to 10"};
  BridgeData bridge;
  bridge.from = Required<GroundPoint>(f, "from", "a position [x, z]", data::ReadPoint);
  bridge.to = Required<GroundPoint>(f, "to", "a position [x, z]", data::ReadPoint);
  // Passing the field's own value as the default leaves BridgeData as the one place where the
  // width of 3 is written. Many optional fields below are read the same way.
  bridge.width = Optional<float>(f, "width", bridge.width, FloatIn(kWidth));
  return bridge;
}

// A from-to pair of numbers within `range`.
std::optional<std::pair<float, float>> ReadBand(Reader& r, const Json& v, const std::string& p, const Range& range,
                                                std::string_view what) {
  // This function inspects the JSON value directly before calling any reader helper, so it has to
  // stop by itself when an earlier field has failed.
  if (!r.Ok()) return std::nullopt;
  if (!v.is_array() || v.size() != 2) {
    r.Expected(p, what, v);
    return std::nullopt;
  }
  auto low = data::ReadFloat(r, v[0], data::Child(p, 0), range);
  auto high = data::ReadFloat(r, v[1], data::Child(p, 1), range);
  if (!low || !high) return std::nullopt;
  // Equal ends are accepted, so [0.6, 0.6] is a band of a single value. [0.9, 0.6] is refused with
  // "got 0.9 before 0.6" rather than being swapped.
  if (*low > *high) {
    r.Fail(p, "expected " + std::string(what) + ", from the lower to the higher, got " + Number(*low) + " before " +
                  Number(*high));
    return std::nullopt;
  }
  return std::pair{*low, *high};
}

TargetData ReadTarget(Reader& r, const Json& v, const std::string& p) {
  Fields f(r, v, p, "a target, an object", {"winRate", "seconds"});
  static constexpr Range kShare{0, 1, false, false, "a share from 0 to 1"};
  static constexpr Range kSeconds{0, 3600, false, false, "a number of seconds from 0 to 3600"};
  TargetData target;
  // Reads one band and splits the pair into the two fields given by reference. Both keys are
  // required here: a template may leave out its target altogether, but one that has a target must
  // give both bands.
  auto band = [&](std::string_view key, const Range& range, std::string_view what, float& low, float& high) {
    auto read = [&](Reader& rr, const Json& vv, const std::string& pp) { return ReadBand(rr, vv, pp, range, what); };
    auto pair = Required<std::pair<float, float>>(f, key, what, read);
    low = pair.first;
    high = pair.second;
  };
  band("winRate", kShare, "a band [from, to] of shares from 0 to 1", target.winRateMin, target.winRateMax);
  band("seconds", kSeconds, "a band [from, to] of seconds from 0 to 3600", target.secondsMin, target.secondsMax);
  return target;
}

SpawnData ReadSpawn(Reader& r, const Json& v, const std::string& p) {
  Fields f(r, v, p, "the spawn point, an object", {"position", "yaw"});
  SpawnData spawn;
  spawn.position = Required<GroundPoint>(f, "position", "a position [x, z]", data::ReadPoint);
  spawn.yaw = Optional<float>(f, "yaw", 0.0f, FloatIn(data::kAnyNumber));
  return spawn;
}

ObstacleData ReadObstacle(Reader& r, const Json& v, const std::string& p) {
  Fields f(r, v, p, "an obstacle, an object", {"look", "position", "yaw", "size"});
  // The index of the matching name is cast to ObstacleData::Look, so "pine" at index 2 becomes
  // Look::Pine. A new look needs the same place here and in the enum, and a mention in `lookText`.
  static const std::vector<std::string_view> looks = {"rock", "tree", "pine", "bush"};
  constexpr std::string_view lookText = "a look: \"rock\", \"tree\", \"pine\" or \"bush\"";
  ObstacleData o;
  o.look = static_cast<ObstacleData::Look>(
      Required<int>(f, "look", lookText, [&](Reader& rr, const Json& vv, const std::string& pp) {
        return data::ReadChoice(rr, vv, pp, looks, lookText);
      }));
  o.position = Required<GroundPoint>(f, "position", "a position [x, z]", data::ReadPoint);
  o.yaw = Optional<float>(f, "yaw", 0.0f, FloatIn(data::kAnyNumber));
  o.size = Required<engine::Vector3>(f, "size", "a size [width, height, depth]", data::ReadSize);
  return o;
}

// The keys are data here, not fixed field names, so no Fields object is used and this function
// refuses unknown keys itself. {"wood": 5, "stone": 2} gives two entries in the order the JSON
// object yields them, and {} gives an empty price, which asks for nothing.
std::vector<PriceEntry> ReadPrice(Reader& r, const Json& v, const std::string& p) {
  std::vector<PriceEntry> price;
  if (!r.Ok()) return price;
  if (!v.is_object()) {
    r.Expected(p, "a price, an object of currencies and amounts", v);
    return price;
  }
  for (const auto& [key, amount] : v.items()) {
    auto currency = CurrencyFromName(key);
    if (!currency) {
      // The pointer includes the unknown key, so the message leads to the entry and not just to
      // the price as a whole.
      r.Fail(data::Child(p, key), "unknown currency; expected \"wood\", \"stone\" or \"brick\"");
      return price;
    }
    auto a = data::ReadAmount(r, amount, data::Child(p, key));
    if (!a) return price;
    price.push_back({*currency, *a});
  }
  return price;
}

BuildingLevelData ReadBuildingLevel(Reader& r, const Json& v, const std::string& p) {
  Fields f(r, v, p, "a level definition, an object", {"price"});
  BuildingLevelData level;
  // Without a price the list stays empty and the level costs nothing, which suits the last level,
  // whose price is not asked for.
  if (const Json* price = f.Find("price")) level.price = ReadPrice(r, *price, f.At("price"));
  return level;
}

// The order of reading matters: `kind` comes before the tower fields and the look, because it
// decides whether towerLevels and areaScale are required or refused and which look is the default.
BuildingData ReadBuilding(Reader& r, const Json& v, const std::string& p) {
  Fields f(r, v, p, "a building, an object",
           {"id", "kind", "fractions", "position", "yaw", "isOpenOnStart", "levels", "towerLevels", "areaScale",
            "trigger", "look"});
  BuildingData b;
  b.id =
      Required<std::string>(f, "id", "an id, a non-empty text", [](Reader& rr, const Json& vv, const std::string& pp) {
        return data::ReadText(rr, vv, pp, "an id, a non-empty text");
      });
  static const std::vector<std::string_view> kinds = {"building", "tower"};
  constexpr std::string_view kindText = "\"building\" or \"tower\"";
  b.kind = static_cast<BuildingData::Kind>(
      Required<int>(f, "kind", kindText, [&](Reader& rr, const Json& vv, const std::string& pp) {
        return data::ReadChoice(rr, vv, pp, kinds, kindText);
      }));
  b.fractions = Required<std::vector<int>>(f, "fractions", "an array of fractions", ReadFractionList);
  // A failed read can leave the list empty as well. The Ok() test keeps that case from being
  // reported as an empty array, and the same holds for `levels` below.
  if (r.Ok() && b.fractions.empty())
    r.Fail(f.At("fractions"), "expected at least one fraction (the first is the building's main one), got none");
  b.position = Required<GroundPoint>(f, "position", "a position [x, z]", data::ReadPoint);
  b.yaw = Optional<float>(f, "yaw", 0.0f, FloatIn(data::kAnyNumber));
  b.isOpenOnStart = Optional<bool>(f, "isOpenOnStart", false, data::ReadBool);
  b.levels = ReadList<BuildingLevelData>(
      f, "levels", true, "an array of level definitions",
      [&](const Json& item, const std::string& at) { return ReadBuildingLevel(r, item, at); });
  if (r.Ok() && b.levels.empty()) r.Fail(f.At("levels"), "expected at least one level definition, got none");
  // One definition is not enough for a building that begins at level 1. The text can say "it has
  // 1" outright because an empty list has already failed just above.
  if (r.Ok() && b.isOpenOnStart && b.levels.size() < 2)
    r.Fail(f.At("isOpenOnStart"),
           "a building that is open on start begins at level 1, so it needs at least two level definitions; it has 1");

  static constexpr Range kSize{0, 10, false, false, "a normalized size from 0 to 10"};
  if (b.IsTower()) {
    // The 0 only stands in for an entry that could not be read; the list stops there and the file
    // is refused, so that size is not used.
    b.towerLevels = ReadList<float>(
        f, "towerLevels", true, "an array of the area's sizes, one per level",
        [&](const Json& item, const std::string& at) { return data::ReadFloat(r, item, at, kSize).value_or(0.0f); });
    // Sizes and level definitions are matched by index, so their counts must agree. Three levels
    // with two sizes fail with "(3), got 2".
    if (r.Ok() && b.towerLevels.size() != b.levels.size())
      r.Fail(f.At("towerLevels"), "expected one area size per level definition (" + std::to_string(b.levels.size()) +
                                      "), got " + std::to_string(b.towerLevels.size()));
    b.areaScale = Required<float>(f, "areaScale", data::kPositive.text, FloatIn(data::kPositive));
  } else {
    // Both names are in the list given to Fields, so they count as known and would pass unnoticed
    // on a plain building without this check.
    for (std::string_view key : {"towerLevels", "areaScale"})
      if (f.Find(key) != nullptr) r.Fail(f.At(key), "only towers have this field; this is a building");
  }

  // An absent trigger and an empty object both keep the default box of 5 by 3 by 5. An array is
  // caught before Fields sees it so that the message can give the reason for allowing one trigger
  // only.
  if (const Json* trigger = f.Find("trigger")) {
    std::string at = f.At("trigger");
    if (trigger->is_array()) {
      // The territory sweep destroys a building once per trigger it touches.
      r.Fail(at, "expected one trigger (an object): each section has exactly one \"Building\" trigger, got " +
                     data::Describe(*trigger));
    } else {
      Fields t(r, *trigger, at, "a trigger, an object", {"size"});
      b.triggerSize = Optional<engine::Vector3>(t, "size", b.triggerSize, data::ReadSize);
    }
  }
  static const std::vector<std::string_view> looks = {"house", "tower"};
  constexpr std::string_view lookText = "a look: \"house\" or \"tower\"";
  // The kind's own look is set first and then passed as the default, so a file that names no look
  // gets the matching one, while a tower may still ask for "house".
  b.look = b.IsTower() ? BuildingData::Look::Tower : BuildingData::Look::House;
  b.look = static_cast<BuildingData::Look>(
      Optional<int>(f, "look", static_cast<int>(b.look), [&](Reader& rr, const Json& vv, const std::string& pp) {
        return data::ReadChoice(rr, vv, pp, looks, lookText);
      }));
  return b;
}

// The tower is kept as an id and not looked up here. CheckLevel resolves it once the whole level
// has been read, and also compares the fractions.
BotData ReadBot(Reader& r, const Json& v, const std::string& p) {
  Fields f(r, v, p, "a bot, an object",
           {"fraction", "tower", "position", "speed", "acceleration", "stoppingDistance", "minDistanceToTarget",
            "backpack"});
  BotData bot;
  bot.fraction = Required<int>(f, "fraction", kFractionText, ReadFraction);
  bot.tower =
      Required<std::string>(f, "tower", "the id of its tower", [](Reader& rr, const Json& vv, const std::string& pp) {
        return data::ReadText(rr, vv, pp, "the id of its tower");
      });
  bot.position = Required<GroundPoint>(f, "position", "a position [x, z]", data::ReadPoint);
  bot.speed = Optional<float>(f, "speed", bot.speed, FloatIn(data::kPositive));
  bot.acceleration = Optional<float>(f, "acceleration", bot.acceleration, FloatIn(data::kPositive));
  // The high end is left out, so 0.09 passes and 0.1 does not. As `kReached` below starts at
  // exactly 0.1, an accepted bot's stopping distance is always smaller than the distance at which
  // a wander point counts as reached.
  static constexpr Range kStopping{0, kBotArrival, false, true,
                                   "a number from 0 up to but not including 0.1 (the walk home ends within 0.1 of "
                                   "the tower, and the agent must get there)"};
  bot.stoppingDistance = Optional<float>(f, "stoppingDistance", bot.stoppingDistance, FloatIn(kStopping));
  // 3.4e38 lies just under the largest float, so in effect there is no upper limit, yet an
  // accepted value still fits in a float.
  static constexpr Range kReached{kBotArrival, 3.4e38, false, false,
                                  "a number of at least 0.1 (beyond the agent's stopping distance)"};
  bot.minDistanceToTarget = Optional<float>(f, "minDistanceToTarget", bot.minDistanceToTarget, FloatIn(kReached));
  if (const Json* pack = f.Find("backpack")) {
    std::string at = f.At("backpack");
    Fields b(r, *pack, at, "a backpack, an object", {"widthCount", "heightCount", "depthCount"});
    bot.backpack.widthCount = Optional<int>(b, "widthCount", bot.backpack.widthCount, IntIn(1, kMaxCount));
    bot.backpack.heightCount = Optional<int>(b, "heightCount", bot.backpack.heightCount, IntIn(1, kMaxCount));
    bot.backpack.depthCount = Optional<int>(b, "depthCount", bot.backpack.depthCount, IntIn(1, kMaxCount));
    // The product counts, not the single sides: 1 × 5 × 1 is enough and 2 × 2 × 1 is one short.
    // The test waits for all three counts, since a default in place of a failed one would give a
    // misleading number.
    if (r.Ok() && bot.backpack.Slots() < kBotLoad)
      r.Fail(at, "a bot goes home with 5 to 7 items, so its backpack needs at least 5 slots; it has " +
                     std::to_string(bot.backpack.Slots()));
  }
  return bot;
}

PlacedItemData ReadPlacedItem(Reader& r, const Json& v, const std::string& p) {
  Fields f(r, v, p, "an item, an object", {"type", "position", "fractions"});
  PlacedItemData item;
  item.type = Required<CurrencyType>(f, "type", kCurrencyText, ReadCurrency);
  item.position = Required<GroundPoint>(f, "position", "a position [x, z]", data::ReadPoint);
  item.fractions = Optional<std::vector<int>>(f, "fractions", {}, ReadFractionList);
  return item;
}

ScatterRule ReadScatter(Reader& r, const Json& v, const std::string& p) {
  Fields f(r, v, p, "a scatter rule, an object", {"type", "count", "center", "radius", "seed", "fractions"});
  ScatterRule rule;
  // An absent type and "any" both leave `rule.type` empty, which means that each item's currency
  // is drawn. "any" is tested first because it is not among the currency names that ReadChoice
  // compares with.
  if (const Json* type = f.Find("type")) {
    if (!(type->is_string() && type->get_ref<const std::string&>() == "any")) {
      static const std::vector<std::string_view> names = CurrencyNames();
      auto number =
          data::ReadChoice(r, *type, f.At("type"), names, "\"any\" or a currency: \"wood\", \"stone\" or \"brick\"");
      if (number) rule.type = static_cast<CurrencyType>(*number);
    }
  }
  rule.count = Required<int>(f, "count", "a whole number from 1 to 5000", IntIn(1, kMaxScatterPerRule));
  rule.center = Required<GroundPoint>(f, "center", "a position [x, z]", data::ReadPoint);
  rule.radius = Required<float>(f, "radius", data::kPositive.text, FloatIn(data::kPositive));
  rule.seed = Optional<uint32_t>(f, "seed", 0u, ReadSeed);
  rule.fractions = Optional<std::vector<int>>(f, "fractions", {}, ReadFractionList);
  return rule;
}

ItemsData ReadItems(Reader& r, const Json& v, const std::string& p) {
  Fields f(r, v, p, "the items, an object", {"placed", "scatter"});
  ItemsData items;
  items.placed =
      ReadList<PlacedItemData>(f, "placed", false, "an array of items",
                               [&](const Json& item, const std::string& at) { return ReadPlacedItem(r, item, at); });
  items.scatter =
      ReadList<ScatterRule>(f, "scatter", false, "an array of scatter rules",
                            [&](const Json& item, const std::string& at) { return ReadScatter(r, item, at); });
  return items;
}

// An island's rounded rectangle, lakes aside.
IslandData Outline(const IslandData& island) {
  // IsOnGround takes the lakes from the island it is given. A copy without them lets CheckIslands
  // measure a lake against the shore and not against itself, and lets CheckLevel tell a point in a
  // lake from one off the island.
  IslandData plain = island;
  plain.lakes.clear();
  return plain;
}

std::string Describe(const IslandData& island) {
  return Number(island.width) + " by " + Number(island.depth) + " with corners of radius " +
         Number(island.cornerRadius) + ", centred on " + Show(island.center);
}

// Islands stand apart: their shores' walls must not cross the other's ground.
bool Apart(const IslandData& a, const IslandData& b) {
  // Compares the bounding boxes along x and z, and a gap along either axis is enough. Two islands
  // 40 wide side by side need centres at least 42 apart in x. The rounded corners are not taken
  // into account, so islands that face each other diagonally are held to the same distance.
  constexpr float kGap = 2;
  return std::abs(a.center.x - b.center.x) >= (a.width + b.width) / 2 + kGap ||
         std::abs(a.center.z - b.center.z) >= (a.depth + b.depth) / 2 + kGap;
}

void CheckIslands(Reader& r, const LevelData& level) {
  // Gathers all islands with the pointers that errors will name. The entries point into `level`,
  // which must stay unchanged while the list is in use. The main island comes first, so entry i is
  // moreIslands[i - 1] from 1 on.
  std::vector<std::pair<const IslandData*, std::string>> islands = {{&level.island, "/island"}};
  for (size_t i = 0; i < level.moreIslands.size(); ++i)
    islands.push_back({&level.moreIslands[i], "/moreIslands/" + std::to_string(i)});
  constexpr float kShoreAroundLake = 2;
  for (size_t i = 0; i < islands.size() && r.Ok(); ++i) {
    const auto& [island, at] = islands[i];
    // Each island is compared with the earlier ones only, so a pair is tested once and the later
    // island is the one reported.
    for (size_t j = 0; j < i && r.Ok(); ++j)
      if (!Apart(*island, *islands[j].first))
        r.Fail(at, "overlaps " + islands[j].second + " or comes within 2 of it; islands stand apart, joined by bridges");
    for (size_t k = 0; k < island->lakes.size() && r.Ok(); ++k) {
      const LakeData& lake = island->lakes[k];
      std::string lakeAt = at + "/lakes/" + std::to_string(k);
      // The margin covers the lake's radius plus the strip of ground, so testing the centre covers
      // the whole disc. A lake of radius 6 needs its centre at least 8 from every shore.
      if (!IsOnGround(Outline(*island), lake.center, lake.radius + kShoreAroundLake))
        r.Fail(lakeAt, "a lake of radius " + Number(lake.radius) + " at " + Show(lake.center) +
                           " needs 2 of ground all round it on its island (" + Describe(*island) + ")");
      for (size_t m = 0; m < k && r.Ok(); ++m) {
        const LakeData& other = island->lakes[m];
        // The distance between centres must be at least both radii plus 2: lakes of radius 6 and 4
        // need 12. Without this strip the water of two lakes could meet or overlap.
        if (std::hypot(lake.center.x - other.center.x, lake.center.z - other.center.z) <
            lake.radius + other.radius + kShoreAroundLake)
          r.Fail(lakeAt, "comes within 2 of lake " + std::to_string(m) + "; lakes keep ground between them");
      }
    }
  }
  for (size_t i = 0; i < level.bridges.size() && r.Ok(); ++i) {
    const BridgeData& bridge = level.bridges[i];
    std::string at = "/bridges/" + std::to_string(i);
    // Each end must stand on an island and outside its lakes; the deck of another bridge does not
    // count. Nothing asks for two different islands, so a bridge may also cross a lake of its own
    // island.
    for (auto [end, key] : {std::pair{bridge.from, "/from"}, std::pair{bridge.to, "/to"}}) {
      bool landed = false;
      for (const auto& island : islands) landed = landed || IsOnGround(*island.first, end);
      if (r.Ok() && !landed) r.Fail(at + key, Show(end) + " is on no island: a bridge's ends stand on ground");
    }
    float length = bridge.Length();
    if (r.Ok() && (length < 2 || length > 200))
      r.Fail(at, "expected its ends 2 to 200 apart, got " + Number(length));
  }
}

// What the game cannot run with although every field reads well on its own.
void CheckLevel(Reader& r, const LevelData& level) {
  // Islands and bridges are checked first because the position checks below rely on them to say
  // what is ground.
  CheckIslands(r, level);
  // Does nothing once the reader has failed, so the calls below need no test of their own and the
  // first trouble is the one reported. With a single island and no bridges the message can tell a
  // lake from a point off the shore; otherwise it names all the ground there is.
  auto onGround = [&](GroundPoint point, const std::string& pointer) {
    if (!r.Ok() || IsOnGround(level, point)) return;
    if (level.moreIslands.empty() && level.bridges.empty() && IsOnGround(Outline(level.island), point))
      r.Fail(pointer, Show(point) + " is in a lake of the island");
    else if (level.moreIslands.empty() && level.bridges.empty())
      r.Fail(pointer, Show(point) + " is not on the ground (the island is " + Describe(level.island) + ")");
    else
      r.Fail(pointer, Show(point) + " is not on the ground: on no island, outside their lakes, nor on a bridge");
  };
  onGround(level.spawn.position, "/spawn/position");
  for (size_t i = 0; i < level.obstacles.size(); ++i)
    onGround(level.obstacles[i].position, "/obstacles/" + std::to_string(i) + "/position");
  std::set<std::string> ids;
  for (size_t i = 0; i < level.buildings.size(); ++i) {
    const BuildingData& b = level.buildings[i];
    std::string at = "/buildings/" + std::to_string(i);
    onGround(b.position, at + "/position");
    // insert() reports false when the id is already in the set, so of two buildings with the same
    // id the later one is named.
    if (r.Ok() && !ids.insert(b.id).second)
      r.Fail(at + "/id", "\"" + b.id +
                             "\" is the id of an earlier building too; ids key the buildings' saved "
                             "records and must be unique");
  }
  // Comes after the buildings, because looking a tower up by its id gives one clear answer only
  // once the ids are known to be unique.
  for (size_t i = 0; i < level.bots.size(); ++i) {
    const BotData& bot = level.bots[i];
    std::string at = "/bots/" + std::to_string(i);
    onGround(bot.position, at + "/position");
    if (!r.Ok()) return;
    const BuildingData* tower = level.FindBuilding(bot.tower);
    // Covers two mistakes with one message: an id that no building has, and the id of a plain
    // building. The branch after it accepts the bot's fraction anywhere in the tower's list, not
    // just as the main one.
    if (tower == nullptr || !tower->IsTower()) {
      r.Fail(at + "/tower", "expected the id of a tower of this level, got \"" + bot.tower + "\"" +
                                (tower != nullptr ? ", a building" : ", which no building has"));
    } else if (std::find(tower->fractions.begin(), tower->fractions.end(), bot.fraction) == tower->fractions.end()) {
      r.Fail(at + "/tower", "the tower \"" + bot.tower + "\" does not belong to " +
                                std::string(FractionName(bot.fraction)) + ", the bot's fraction");
    }
  }
  for (size_t i = 0; i < level.items.placed.size(); ++i)
    onGround(level.items.placed[i].position, "/items/placed/" + std::to_string(i) + "/position");
  int scattered = 0;
  for (size_t i = 0; i < level.items.scatter.size(); ++i) {
    const ScatterRule& rule = level.items.scatter[i];
    std::string at = "/items/scatter/" + std::to_string(i);
    onGround(rule.center, at + "/center");
    // The sum cannot overflow: a rule adds at most 5000 and the loop ends once the total passes
    // 20000, so it stays at or below 25000.
    scattered += rule.count;
    if (r.Ok() && scattered > kMaxScatterInAll)
      r.Fail(at + "/count", "a level scatters at most " + std::to_string(kMaxScatterInAll) +
                                " items in all, these "
                                "rules " +
                                std::to_string(scattered));
    // Leaves before the items are placed, which is the costly step, with up to 32 draws per item.
    // A rule with a bad centre or one that breaks the total is not expanded.
    if (!r.Ok()) return;
    // Places the rule's items just to count them. The draws depend on the seed alone, so a level
    // that passes here gets the same full set when the game expands the rule. A rule of 40 that
    // finds room for 37 fails with "only 37 of its 40 items".
    size_t placed = ExpandScatter(level, rule).size();
    if (placed < static_cast<size_t>(rule.count))
      r.Fail(at, "only " + std::to_string(placed) + " of its " + std::to_string(rule.count) +
                     " items find free ground within the radius (off the shore, the buildings' triggers and the "
                     "obstacles)");
  }
}

LevelData ReadLevelJson(Reader& r, const Json& root, const std::string& file) {
  Fields f(r, root, "", "a level template, an object",
           {"island", "moreIslands", "bridges", "spawn", "obstacles", "buildings", "bots", "items", "target"});
  LevelData level;
  // The name comes from the path and not from the JSON: "assets/levels/meadow.json" gives
  // "meadow". The file does not have to exist for this.
  level.name = std::filesystem::path(file).stem().string();
  if (const Json* v = f.Need("island", "the island, an object")) level.island = ReadIsland(r, *v, "/island");
  level.moreIslands =
      ReadList<IslandData>(f, "moreIslands", false, "an array of islands",
                           [&](const Json& v, const std::string& at) { return ReadIsland(r, v, at); });
  level.bridges = ReadList<BridgeData>(f, "bridges", false, "an array of bridges",
                                       [&](const Json& v, const std::string& at) { return ReadBridge(r, v, at); });
  if (const Json* v = f.Need("spawn", "the spawn point, an object")) level.spawn = ReadSpawn(r, *v, "/spawn");
  level.obstacles =
      ReadList<ObstacleData>(f, "obstacles", false, "an array of obstacles",
                             [&](const Json& v, const std::string& at) { return ReadObstacle(r, v, at); });
  level.buildings =
      ReadList<BuildingData>(f, "buildings", true, "an array of buildings",
                             [&](const Json& v, const std::string& at) { return ReadBuilding(r, v, at); });
  if (r.Ok() && level.buildings.empty()) r.Fail("/buildings", "expected at least one building, got none");
  level.bots = ReadList<BotData>(f, "bots", false, "an array of bots",
                                 [&](const Json& v, const std::string& at) { return ReadBot(r, v, at); });
  if (const Json* v = f.Find("items")) level.items = ReadItems(r, *v, "/items");
  if (const Json* v = f.Find("target")) level.target = ReadTarget(r, *v, "/target");
  if (r.Ok()) CheckLevel(r, level);
  return level;
}

// ---- the game's settings

bool IsPlainFileName(const std::string& name) {
  // More than five characters means that something stands before ".json", so "a.json" passes and
  // ".json" alone does not. Both kinds of slash are refused, so the name joined to the levels
  // folder stays an entry directly inside it. A NUL is refused because it would end the path early
  // wherever it is used as a C string.
  return name.size() > 5 && name.ends_with(".json") && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name.find('\0') == std::string::npos && name != "." && name != "..";
}

// Keeps the names in the file's order, repeats included, and LoadGameData loads the levels in that
// same order. The files are not opened here, so a name without a file shows up only there.
std::vector<std::string> ReadTemplateNames(const Fields& f, std::string_view key, bool required) {
  constexpr std::string_view what = "an array of file names in levels/";
  return ReadList<std::string>(f, key, required, what, [&](const Json& v, const std::string& at) {
    auto name = data::ReadText(f.reader(), v, at, "a file name in levels/ such as \"meadow.json\"");
    if (name && !IsPlainFileName(*name))
      f.reader().Expected(at, "a file name in levels/ ending in \".json\", without folders", v);
    return name.value_or("");
  });
}

// Each pack's array is required, but it may be empty, as no minimum is checked. `at` is an offset
// within the pack and not a place on the level's ground.
std::vector<PackItemData> ReadPack(Reader& r, const Fields& f, std::string_view key) {
  return ReadList<PackItemData>(f, key, true, "an array of items", [&](const Json& v, const std::string& at) {
    Fields item(r, v, at, "a pack item, an object", {"type", "at"});
    PackItemData out;
    out.type = Required<CurrencyType>(item, "type", kCurrencyText, ReadCurrency);
    out.at = Required<GroundPoint>(item, "at", "an offset [x, z] from the pack's centre", data::ReadPoint);
    return out;
  });
}

// Starts from the defaults in GameSettings and overwrites what the file gives, so an absent
// optional section and an empty one have the same result. The list of known names also holds
// sections that are not read in this function, such as "flow"; leaving one out would make it an
// unknown field.
GameSettings ReadSettingsJson(Reader& r, const Json& root) {
  Fields f(r, root, "", "the game's settings, an object",
           {"catalogue", "fractionColors", "player", "backpack", "flight", "resourcePacks", "items", "flow", "rewards",
            "windows", "stars", "slot", "shop", "praise", "sounds", "fireworks", "themes", "vibration"});
  GameSettings s;
  if (const Json* v = f.Need("catalogue", "the catalogue, an object")) {
    Fields c(r, *v, "/catalogue", "the catalogue, an object", {"starting", "random"});
    s.catalogue.starting = ReadTemplateNames(c, "starting", true);
    if (r.Ok() && s.catalogue.starting.empty())
      r.Fail("/catalogue/starting",
             "expected at least one starting template (without one no level is ever made), "
             "got none");
    s.catalogue.random = ReadTemplateNames(c, "random", false);
  }
  if (const Json* v = f.Need("fractionColors", "eight colours \"#rrggbb\", by fraction")) {
    // If the reader has already failed, the else branch is taken even for a value that is no
    // array. The loop's own Ok() test then keeps the value from being indexed.
    if (r.Ok() && !(v->is_array() && v->size() == kDataFractionCount)) {
      r.Expected("/fractionColors", "eight colours \"#rrggbb\", by fraction", *v);
    } else {
      // A colour's index is its fraction number, so the order in the file is the order of the
      // names from Blue to Yellow.
      for (size_t i = 0; i < kDataFractionCount && r.Ok(); ++i)
        s.fractionColors[i] = data::ReadColor(r, (*v)[i], data::Child("/fractionColors", i)).value_or(engine::Color{});
    }
  }
  if (const Json* v = f.Find("player")) {
    Fields p(r, *v, "/player", "the player, an object", {"fraction", "speed", "rotate", "rotationSmoothness"});
    s.player.fraction = Optional<int>(p, "fraction", s.player.fraction, ReadFraction);
    s.player.speed = Optional<float>(p, "speed", s.player.speed, FloatIn(data::kPositive));
    s.player.rotate = Optional<bool>(p, "rotate", s.player.rotate, data::ReadBool);
    static constexpr Range kShare{0, 1, false, false, "a number from 0 to 1"};
    s.player.rotationSmoothness =
        Optional<float>(p, "rotationSmoothness", s.player.rotationSmoothness, FloatIn(kShare));
  }
  if (const Json* v = f.Find("backpack")) {
    Fields b(r, *v, "/backpack", "the backpack, an object",
             {"widthCount", "widthSpacing", "heightCount", "heightSpacing", "depthCount", "depthSpacing",
              "updatePositionsTime"});
    BackpackSettings& k = s.backpack;
    // Spacings and times may be 0, while the counts start at 1, so a backpack always has at least
    // one slot.
    const auto& from0 = data::kNonNegative;
    k.widthCount = Optional<int>(b, "widthCount", k.widthCount, IntIn(1, kMaxCount));
    k.widthSpacing = Optional<float>(b, "widthSpacing", k.widthSpacing, FloatIn(from0));
    k.heightCount = Optional<int>(b, "heightCount", k.heightCount, IntIn(1, kMaxCount));
    k.heightSpacing = Optional<float>(b, "heightSpacing", k.heightSpacing, FloatIn(from0));
    k.depthCount = Optional<int>(b, "depthCount", k.depthCount, IntIn(1, kMaxCount));
    k.depthSpacing = Optional<float>(b, "depthSpacing", k.depthSpacing, FloatIn(from0));
    k.updatePositionsTime = Optional<float>(b, "updatePositionsTime", k.updatePositionsTime, FloatIn(from0));
  }
  if (const Json* v = f.Find("flight")) {
    Fields fl(r, *v, "/flight", "the flight, an object", {"unloadDuration", "unloadInterval"});
    s.flight.unloadDuration =
        Optional<float>(fl, "unloadDuration", s.flight.unloadDuration, FloatIn(data::kNonNegative));
    s.flight.unloadInterval =
        Optional<float>(fl, "unloadInterval", s.flight.unloadInterval, FloatIn(data::kNonNegative));
  }
  if (const Json* v = f.Need("resourcePacks", "the three resource packs, an object")) {
    Fields p(r, *v, "/resourcePacks", "the three resource packs, an object", {"small", "medium", "big"});
    s.resourcePacks.small = ReadPack(r, p, "small");
    s.resourcePacks.medium = ReadPack(r, p, "medium");
    s.resourcePacks.big = ReadPack(r, p, "big");
  }
  if (const Json* v = f.Find("items")) {
    Fields items(r, *v, "/items", "the item templates, an object", {"wood", "stone", "brick"});
    // The settings are indexed by currency number and the file by currency name; CurrencyName
    // links the two. A currency without an entry keeps its default trigger radius.
    for (int c = 0; c < kDataCurrencyCount; ++c) {
      std::string_view name = CurrencyName(static_cast<CurrencyType>(c));
      const Json* item = items.Find(name);
      if (item == nullptr) continue;
      Fields t(r, *item, items.At(name), "an item template, an object", {"triggerRadius"});
      s.items[c].triggerRadius =
          Optional<float>(t, "triggerRadius", s.items[c].triggerRadius, FloatIn(data::kPositive));
    }
  }
  // Takes the same Fields object, so the remaining sections are read from the same root and their
  // failures land in the same Reader.
  ReadLoopSettings(f, s);
  return s;
}

template <class T, class ReadJson>
Loaded<T> ReadWith(std::string_view text, const std::string& file, ReadJson readJson) {
  Loaded<T> out;
  // The file name is filled in before anything can fail, so both failure paths below carry it. It
  // is set on success too, so it says nothing about the outcome.
  out.error.file = file;
  data::Failure failure;
  std::optional<Json> json = data::Parse(text, failure);
  if (!json) {
    out.error.pointer = failure.pointer;
    out.error.message = failure.message;
    return out;
  }
  Reader reader;
  // The reader function returns a value even when a field has failed, possibly half filled. It
  // must not be used before the check that follows, which drops it and hands out the error
  // instead.
  T value = readJson(reader, *json);
  if (const auto& failed = reader.Failed()) {
    out.error.pointer = failed->pointer;
    out.error.message = failed->message;
    return out;
  }
  out.data = std::move(value);
  return out;
}

// Loaded<T> is a different type for each T, so an error from an inner step is copied into a fresh
// result of the outer type, which is left without data.
template <class T>
Loaded<T> Forward(const DataError& error) {
  Loaded<T> out;
  out.error = error;
  return out;
}

}  // namespace

std::string DataError::Line() const {
  std::string line = file + ": ";
  // Troubles with the file as a whole have no pointer, and the line then reads "game.json: cannot
  // be read: ..." without an empty part in the middle.
  if (!pointer.empty()) line += pointer + ": ";
  line += message;
  // One line on a terminal, whatever the file's keys hold.
  std::string out;
  for (char c : line) {
    // Where char is signed, the bytes of non-ASCII letters are negative and would compare as below
    // 0x20. The cast keeps UTF-8 text as it is, while a newline becomes \x0a.
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", u);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

// `file` serves only to name the source in errors; nothing is opened, so the text may come from
// anywhere.
Loaded<GameSettings> ReadGameSettings(std::string_view text, const std::string& file) {
  return ReadWith<GameSettings>(text, file, [](Reader& r, const Json& json) { return ReadSettingsJson(r, json); });
}

Loaded<LevelData> ReadLevel(std::string_view text, const std::string& file) {
  return ReadWith<LevelData>(text, file, [&](Reader& r, const Json& json) { return ReadLevelJson(r, json, file); });
}

Loaded<std::string> ReadDataFile(const std::filesystem::path& file) {
  Loaded<std::string> out;
  out.error.file = file.string();
  std::error_code ec;
  // Follows symbolic links, so a link to a regular file is accepted. The kind is checked before
  // opening because a folder holds no text and opening a pipe could wait without end.
  auto status = std::filesystem::status(file, ec);
  if (ec || !std::filesystem::exists(status)) {
    out.error.message = "cannot be read: " + (ec ? ec.message() : std::string("no such file"));
    return out;
  }
  if (!std::filesystem::is_regular_file(status)) {
    out.error.message = "cannot be read: not a regular file";
    return out;
  }
  std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) {
    out.error.message = "cannot be read: " + ec.message();
    return out;
  }
  // Refuses a large file before any of it is read, and at this point its exact size can still be
  // given in the message.
  if (size > kMaxDataFileBytes) {
    out.error.message =
        "is " + std::to_string(size) + " bytes; a data file may hold at most " + std::to_string(kMaxDataFileBytes);
    return out;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    out.error.message = "cannot be read: " + std::error_code(errno, std::generic_category()).message();
    return out;
  }
  // No more than the limit, even if the file grew since it was measured.
  std::string text(static_cast<size_t>(kMaxDataFileBytes) + 1, '\0');
  // The buffer is one byte longer than the limit, so an accepted file ends before filling it. That
  // sets the stream's eof and fail bits, which is normal here, and so only bad() counts as an
  // error. A file of exactly the limit passes; one more byte fills the buffer and is refused
  // below.
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad()) {
    out.error.message = "cannot be read: a read error";
    return out;
  }
  // Cuts the buffer down to the bytes that were read. An empty file passes as an empty text, and
  // it is left to the parser to judge it.
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > kMaxDataFileBytes) {
    out.error.message = "holds more than " + std::to_string(kMaxDataFileBytes) + " bytes, the most a data file may";
    return out;
  }
  out.data = std::move(text);
  return out;
}

Loaded<GameSettings> LoadGameSettings(const std::filesystem::path& file) {
  Loaded<std::string> text = ReadDataFile(file);
  if (!text) return Forward<GameSettings>(text.error);
  return ReadGameSettings(*text.data, file.string());
}

Loaded<LevelData> LoadLevel(const std::filesystem::path& file) {
  Loaded<std::string> text = ReadDataFile(file);
  if (!text) return Forward<LevelData>(text.error);
  return ReadLevel(*text.data, file.string());
}

// All or nothing: the first file that fails ends the load, and its own error is returned, so no
// caller gets settings with only some of the levels.
Loaded<GameData> LoadGameData(const std::filesystem::path& assets) {
  Loaded<GameSettings> settings = LoadGameSettings(assets / "game.json");
  if (!settings) return Forward<GameData>(settings.error);
  GameData game;
  game.settings = std::move(*settings.data);
  // Pairs each list of names with the vector it fills, so starting[i] is the level named by
  // catalogue.starting[i]. The pointers lead into `game`, so the settings must be moved in before
  // this loop and `game` moved out after it. A name listed twice is loaded twice.
  for (auto [names, into] : {std::pair{&game.settings.catalogue.starting, &game.starting},
                             std::pair{&game.settings.catalogue.random, &game.random}}) {
    for (const std::string& name : *names) {
      Loaded<LevelData> level = LoadLevel(assets / "levels" / name);
      if (!level) return Forward<GameData>(level.error);
      into->push_back(std::move(*level.data));
    }
  }
  Loaded<GameData> out;
  out.data = std::move(game);
  return out;
}

}  // namespace haulhold
