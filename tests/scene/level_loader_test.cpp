/*
 * Checks that JSON text and files become level and settings structs, and that bad input is refused
 * with one error holding a file, a JSON pointer and a message. The reading tests compare the
 * structs with the values in the constants. The tests of bad fields run tables: each row changes
 * one place in a document that loads, writes it out as text again and reads that, so the error can
 * only come from the change. The last tests write real files to a temporary folder, where size,
 * file kind and the catalogue of templates matter too.
 */
#include "scene/level_loader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "../support/temp_folder.h"
#include "level_fixture.h"

namespace {

using haulhold::BotData;
using haulhold::BuildingData;
using haulhold::CurrencyType;
using haulhold::GroundPoint;
using haulhold::LevelData;
using haulhold::ReadLevel;
using Json = nlohmann::ordered_json;

// Fractions by number: 0 Blue, 1 Red, 2 Green.
TEST(LevelLoader, ReadsEveryFieldOfATemplate) {
  // The text is passed in, so no file has to exist at this path. The path still matters: the level
  // takes its name from it without folder and extension, so assets/levels/small.json gives
  // "small", and errors carry it whole.
  auto loaded = ReadLevel(hh_test::kSmallLevel, "assets/levels/small.json");
  // ASSERT ends the test on a refusal, so the data below is not dereferenced when there is none,
  // and the error line is printed to tell why.
  ASSERT_TRUE(loaded) << loaded.error.Line();
  const LevelData& level = *loaded.data;
  EXPECT_EQ(level.name, "small");
  // The values go by the order in which the struct declares its members: width, depth, corner
  // radius, decorations, seed, centre, lakes. A member added in the middle shifts all that follow,
  // here and in the other braced values of these tests.
  EXPECT_EQ(level.island, (haulhold::IslandData{40, 60, 8, 12, 4, {0, 0}, {{{12, 20}, 3}}}));
  // This island leaves out decorations and seed, so 0 and 1 are expected for them, while its
  // centre is given.
  EXPECT_EQ(level.moreIslands, (std::vector<haulhold::IslandData>{{10, 10, 5, 0, 1, {0, 45}, {}}}));
  EXPECT_EQ(level.bridges, (std::vector<haulhold::BridgeData>{{{0, 29}, {0, 41}, 2.5f}}));
  EXPECT_EQ(level.target, (haulhold::TargetData{0.6f, 0.9f, 60, 180}));
  EXPECT_EQ(level.spawn, (haulhold::SpawnData{{0, -20}, 15}));
  ASSERT_EQ(level.obstacles.size(), 1u);
  EXPECT_EQ(level.obstacles[0],
            (haulhold::ObstacleData{haulhold::ObstacleData::Look::Pine, {-10, 5}, 30, {1, 4, 1.5f}}));

  ASSERT_EQ(level.buildings.size(), 3u);
  // The expected building starts from the struct's own defaults and sets only what the template
  // gives or implies. Comparing it whole therefore also checks that fields absent from the JSON,
  // such as isOpenOnStart and the trigger size, end up at those defaults.
  BuildingData tower;
  tower.id = "small-tower-blue";
  tower.kind = BuildingData::Kind::Tower;
  tower.fractions = {0};
  tower.position = {0, -15};
  tower.yaw = 180;
  // A price keeps the file's order of currencies.
  tower.levels = {{{{CurrencyType::Stone, 2}, {CurrencyType::Wood, 5}}}, {{{CurrencyType::Brick, 4}}}, {}};
  tower.towerLevels = {0.3f, 0.45f, 0.6f};
  tower.areaScale = 40;
  // The template gives no look for this building; a tower gets the tower look from its kind.
  tower.look = BuildingData::Look::Tower;
  EXPECT_EQ(level.buildings[0], tower);
  // An area size is a share of areaScale and gives a diameter: level 1 has 0.45, 0.45 * 40 = 18,
  // and half of that is 9. The float comparison allows for the rounding of 0.45.
  EXPECT_FLOAT_EQ(level.buildings[0].AreaRadius(1), 9);

  // The kind is not set here, so the comparison relies on an ordinary building being the struct's
  // default kind. The tower look is set by hand because the template names it, which shows that a
  // given look wins over the one that follows from the kind.
  BuildingData house;
  house.id = "small-house";
  // The order is that of the JSON, Blue then Green, and it carries meaning: the first fraction is
  // the building's main one.
  house.fractions = {0, 2};
  house.position = {6, -12};
  house.isOpenOnStart = true;
  house.levels = {{{{CurrencyType::Wood, 3}}}, {}};
  house.triggerSize = {4, 2, 6};
  house.look = BuildingData::Look::Tower;
  EXPECT_EQ(level.buildings[1], house);

  BotData bot;
  bot.fraction = 1;
  bot.tower = "small-tower-red";
  bot.position = {2, 15};
  bot.speed = 4;
  bot.acceleration = 9;
  bot.stoppingDistance = 0.05f;
  bot.minDistanceToTarget = 2.5f;
  // Width, height and depth counts, in that order, whatever the order of the keys in the JSON.
  bot.backpack = {1, 6, 2};
  ASSERT_EQ(level.bots.size(), 1u);
  EXPECT_EQ(level.bots[0], bot);

  EXPECT_EQ(level.items.placed, (std::vector<haulhold::PlacedItemData>{{CurrencyType::Brick, {3, -18}, {0}}}));
  // The type "any" becomes an empty optional instead of a currency. The second rule leaves out
  // seed and fractions, which gives seed 0 and an empty list. An island's missing seed is 1, so
  // the two defaults must not be mixed up.
  EXPECT_EQ(level.items.scatter, (std::vector<haulhold::ScatterRule>{{std::nullopt, 20, {0, 0}, 10, 5, {1}},
                                                                     {CurrencyType::Stone, 6, {-8, -20}, 3, 0, {}}}));
}

// Gives just enough for a valid level: an island, a spawn point, two buildings and a bot. Width
// and depth of 20 with corners of 10 make the island a circle, the largest corner radius allowed,
// since the limit is half the shorter side.
TEST(LevelLoader, LeftOutFieldsTakeTheirDefaults) {
  auto loaded = ReadLevel(R"({
    "island": { "width": 20, "depth": 20, "cornerRadius": 10 },
    "spawn": { "position": [0, 0] },
    "buildings": [
      { "id": "h", "kind": "building", "fractions": ["Yellow"], "position": [1, 1], "levels": [{}] },
      { "id": "t", "kind": "tower", "fractions": ["Cyan"], "position": [-2, -2], "levels": [{}],
        "towerLevels": [0], "areaScale": 10 } ],
    "bots": [ { "fraction": "Cyan", "tower": "t", "position": [0, 3] } ]
  })",
                          "round.json");
  ASSERT_TRUE(loaded) << loaded.error.Line();
  const LevelData& level = *loaded.data;
  EXPECT_EQ(level.island.decorations, 0);
  EXPECT_EQ(level.island.seed, 1u);
  EXPECT_EQ(level.island.center, (GroundPoint{0, 0}));
  EXPECT_TRUE(level.island.lakes.empty() && level.moreIslands.empty() && level.bridges.empty());
  // A target left out stays an empty optional, so a level without one can be told from a level
  // whose target is all zeros.
  EXPECT_FALSE(level.target.has_value());
  EXPECT_EQ(level.spawn.yaw, 0);
  EXPECT_TRUE(level.obstacles.empty());
  const BuildingData& house = level.buildings[0];
  EXPECT_FALSE(house.isOpenOnStart);
  EXPECT_TRUE(house.levels[0].price.empty());
  // The trigger size comes from the defaults even though the whole trigger object is missing, not
  // just its size.
  EXPECT_EQ(house.triggerSize, (engine::Vector3{5, 3, 5}));
  // Without a look, the kind decides: a building looks like a house and the tower on the next line
  // like a tower.
  EXPECT_EQ(house.look, BuildingData::Look::House);
  EXPECT_EQ(level.buildings[1].look, BuildingData::Look::Tower);
  // Only the fraction, the tower and the position are given. The rest are defaults: speed 3.5,
  // acceleration 8, stopping distance 0, distance to target 3 and a backpack of 2 by 5 by 1. Those
  // 10 slots are enough for the 5 to 7 items a bot carries home. Cyan is fraction 5, counting from
  // Blue as 0.
  EXPECT_EQ(level.bots[0], (BotData{5, "t", {0, 3}, 3.5f, 8, 0, 3, {2, 5, 1}}));
  EXPECT_TRUE(level.items.placed.empty() && level.items.scatter.empty());
}

// The fixture with one change at a JSON pointer: a value put there, or the field removed.
struct Edit {
  // Array places count from 0. A key that does not exist yet is added, and an index equal to the
  // array's length appends, which is how the second lake "/island/lakes/1" comes about.
  std::string at;
  // Since this is parsed as JSON, a string needs its own quotes inside the C++ ones, as in
  // "\"castle\"". An empty JSON string would be two quote characters, so empty text is free to
  // mean removal.
  std::string value;  // JSON text; empty removes the field
};

// Parses the fixture anew on each call, so edits do not add up. Removal erases by key and
// therefore works for a field of an object only; nlohmann throws when asked to erase a key from an
// array. The ordered JSON type keeps the keys in the order of the text, where the plain one would
// sort them.
std::string Edited(const Edit& edit) {
  Json level = Json::parse(hh_test::kSmallLevel);
  Json::json_pointer at(edit.at);
  if (edit.value.empty())
    level[at.parent_pointer()].erase(at.back());
  else
    level[at] = Json::parse(edit.value);
  return level.dump();
}

// The pointer names the narrowest place that is wrong. Three numbers for a position is an error of
// the array itself, "/spawn/position", but a string in it is an error of its item,
// "/spawn/position/0". A missing field is reported where it would have stood. A rule between two
// fields is reported at one of them: cutting the house to one level is an error of isOpenOnStart.
TEST(LevelLoader, ABadFieldIsOneErrorNamingItsPointer) {
  // Several places are picked to miss a rule narrowly. The lake moved to x 17 has 3 to the shore
  // at x 20 but needs its radius 3 plus 2. The added lake's centre is 6 from the first one's,
  // which leaves 6 - 3 - 2 = 1 between them. An island centred on z 36 begins at z 31, only 1 from
  // the shore at 30. A bridge end at z 38 lies in the gap from 30 to 40, and one at z 30 is on
  // ground but just 1 from the other end.
  struct Case {
    // Other rows count on values the edit does not touch. The backpack without a depth takes the
    // default 1, so it has 1 * 4 * 1 = 4 slots. The item at [19.5, 29.5] is 7.5 from the corner's
    // centre [12, 22] both ways, about 10.6 in all, beyond the corner radius of 8.
    Edit edit;
    // Mostly the edited place itself, but not always: moving one end of the bridge too near the
    // other blames the whole bridge, since neither end is wrong alone.
    std::string pointer;
    std::string message;  // the whole message, or its start when it ends in "..."
  } cases[] = {
      {{"/buildings/0/levels/0/price/wood", "-3"},
       "/buildings/0/levels/0/price/wood",
       "expected a non-negative integer, got -3"},
      {{"/buildings/0/levels/1/price/brick", "2.5"},
       "/buildings/0/levels/1/price/brick",
       "expected a non-negative integer, got 2.5"},
      {{"/buildings/0/levels/0/price/gold", "1"},
       "/buildings/0/levels/0/price/gold",
       "unknown currency; expected \"wood\", \"stone\" or \"brick\""},
      {{"/buildings/1/lok", "\"house\""},
       "/buildings/1/lok",
       "unknown field; the fields here are id, kind, fractions, position, yaw, isOpenOnStart, levels, towerLevels, "
       "areaScale, trigger, look"},
      {{"/island/width", ""}, "/island/width", "missing; expected a number above 0, at most 1000"},
      {{"/island/cornerRadius", "30"},
       "/island/cornerRadius",
       "expected a number from 0.5 to half the island's shorter side, got 30"},
      {{"/island/seed", "-1"}, "/island/seed", "expected a whole number from 0 to 4294967295, got -1"},
      {{"/spawn/position", "[1, 2, 3]"}, "/spawn/position", "expected a position [x, z], got an array of 3 items"},
      {{"/spawn/position", "[\"a\", 2]"}, "/spawn/position/0", "expected a number, got \"a\""},
      {{"/obstacles/0/size/1", "0"}, "/obstacles/0/size/1", "expected a number above 0, got 0"},
      {{"/obstacles/0/look", "\"cactus\""},
       "/obstacles/0/look",
       "expected a look: \"rock\", \"tree\", \"pine\" or \"bush\", got \"cactus\""},
      {{"/buildings", "[]"}, "/buildings", "expected at least one building, got none"},
      {{"/buildings", ""}, "/buildings", "missing; expected an array of buildings"},
      {{"/buildings/0/kind", "\"castle\""}, "/buildings/0/kind", "expected \"building\" or \"tower\", got \"castle\""},
      {{"/buildings/1/fractions/1", "\"Purple\""},
       "/buildings/1/fractions/1",
       "expected a fraction: \"Blue\", \"Red\", \"Green\", \"Orange\", \"Violet\", \"Cyan\", \"Magenta\" or "
       "\"Yellow\", got \"Purple\""},
      {{"/buildings/1/fractions", "[]"},
       "/buildings/1/fractions",
       "expected at least one fraction (the first is the building's main one), got none"},
      {{"/buildings/1/levels", "[{}]"},
       "/buildings/1/isOpenOnStart",
       "a building that is open on start begins at level 1, so it needs at least two level definitions; it has 1"},
      {{"/buildings/0/towerLevels", "[0.3]"},
       "/buildings/0/towerLevels",
       "expected one area size per level definition (3), got 1"},
      {{"/buildings/0/areaScale", ""}, "/buildings/0/areaScale", "missing; expected a number above 0"},
      {{"/buildings/1/towerLevels", "[0.5, 0.6]"},
       "/buildings/1/towerLevels",
       "only towers have this field; this is a building"},
      {{"/buildings/1/trigger", R"([{"size": [1, 1, 1]}, {"size": [1, 1, 1]}])"},
       "/buildings/1/trigger",
       "expected one trigger (an object): each section has exactly one \"Building\" trigger, got an array of 2 "
       "items"},
      {{"/buildings/1/id", "\"small-tower-blue\""},
       "/buildings/1/id",
       "\"small-tower-blue\" is the id of an earlier building too; ids key the buildings' saved records and must be "
       "unique"},
      {{"/buildings/1/position", "[100, 0]"},
       "/buildings/1/position",
       "[100, 0] is not on the ground: on no island, outside their lakes, nor on a bridge"},
      {{"/buildings/1/position", "[12, 21]"}, "/buildings/1/position", "[12, 21] is not on the ground..."},
      {{"/island/lakes/0/radius", "0.5"}, "/island/lakes/0/radius", "expected a number from 1 to 500, got 0.5"},
      {{"/island/lakes/0/center", "[17, 20]"},
       "/island/lakes/0",
       "a lake of radius 3 at [17, 20] needs 2 of ground all round it on its island (40 by 60 with corners of "
       "radius 8, centred on [0, 0])"},
      {{"/island/lakes/1", R"({"center": [12, 14], "radius": 2})"},
       "/island/lakes/1",
       "comes within 2 of lake 0; lakes keep ground between them"},
      {{"/moreIslands/0/center", "[0, 36]"},
       "/moreIslands/0",
       "overlaps /island or comes within 2 of it; islands stand apart, joined by bridges"},
      {{"/moreIslands/0/width", "0"}, "/moreIslands/0/width", "expected a number above 0, at most 1000, got 0"},
      {{"/bridges/0/to", "[0, 38]"}, "/bridges/0/to", "[0, 38] is on no island: a bridge's ends stand on ground"},
      {{"/bridges/0/to", "[0, 30]"}, "/bridges/0", "expected its ends 2 to 200 apart, got 1"},
      {{"/bridges/0/width", "1"}, "/bridges/0/width", "expected a number from 2 to 10, got 1"},
      {{"/bridges/0/length", "12"}, "/bridges/0/length", "unknown field; the fields here are from, to, width"},
      {{"/target/winRate", "[0.9, 0.6]"},
       "/target/winRate",
       "expected a band [from, to] of shares from 0 to 1, from the lower to the higher, got 0.9 before 0.6"},
      {{"/target/winRate", "[0.5]"},
       "/target/winRate",
       "expected a band [from, to] of shares from 0 to 1, got an array of 1 item"},
      {{"/target/seconds/1", "5000"}, "/target/seconds/1", "expected a number of seconds from 0 to 3600, got 5000"},
      {{"/target/seconds", ""}, "/target/seconds", "missing; expected a band [from, to] of seconds from 0 to 3600"},
      // Inside the bounding box but off the rounded corner.
      {{"/items/placed/0/position", "[19.5, 29.5]"}, "/items/placed/0/position", "[19.5, 29.5] is not on the..."},
      {{"/bots/0/stoppingDistance", "0.1"},
       "/bots/0/stoppingDistance",
       "expected a number from 0 up to but not including 0.1 (the walk home ends within 0.1 of the tower, and the "
       "agent must get there), got 0.1"},
      {{"/bots/0/minDistanceToTarget", "0.05"},
       "/bots/0/minDistanceToTarget",
       "expected a number of at least 0.1 (beyond the agent's stopping distance), got 0.05"},
      {{"/bots/0/tower", "\"nowhere\""},
       "/bots/0/tower",
       "expected the id of a tower of this level, got \"nowhere\", which no building has"},
      {{"/bots/0/tower", "\"small-house\""},
       "/bots/0/tower",
       "expected the id of a tower of this level, got \"small-house\", a building"},
      {{"/bots/0/tower", "\"small-tower-blue\""},
       "/bots/0/tower",
       "the tower \"small-tower-blue\" does not belong to Red, the bot's fraction"},
      {{"/bots/0/backpack", R"({"heightCount": 4, "widthCount": 1})"},
       "/bots/0/backpack",
       "a bot goes home with 5 to 7 items, so its backpack needs at least 5 slots; it has 4"},
      {{"/bots/0/backpack/widthCount", "0"},
       "/bots/0/backpack/widthCount",
       "expected a whole number from 1 to 1000, got 0"},
      {{"/items/scatter/0/type", "\"gold\""},
       "/items/scatter/0/type",
       "expected \"any\" or a currency: \"wood\", \"stone\" or \"brick\", got \"gold\""},
      {{"/items/scatter/1/count", "0"}, "/items/scatter/1/count", "expected a whole number from 1 to 5000, got 0"},
      // All of it inside the tower's trigger box.
      {{"/items/scatter/1/center", "[0, -15]"},
       "/items/scatter/1",
       "only 0 of its 6 items find free ground within the radius (off the shore, the buildings' triggers and the "
       "obstacles)"},
      {{"/items/scatter/0/center", "[10, 36]"}, "/items/scatter/0/center", "[10, 36] is not on the ground..."},
  };
  for (const Case& c : cases) {
    // Names the row in any failure below, as all rows share the same checks.
    SCOPED_TRACE(c.edit.at + " = " + c.edit.value);
    auto loaded = ReadLevel(Edited(c.edit), "assets/levels/small.json");
    // A row that loads by mistake ends the whole test here, so the rows after it are not run. The
    // checks below let the loop go on.
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error.file, "assets/levels/small.json");
    EXPECT_EQ(loaded.error.pointer, c.pointer);
    // For a shortened message the three dots are cut off and the rest must begin the real one.
    // Without the dots the text must match to the last character, so rewording a message in the
    // loader means changing its row.
    if (c.message.ends_with("..."))
      EXPECT_TRUE(loaded.error.message.starts_with(c.message.substr(0, c.message.size() - 3))) << loaded.error.message;
    else
      EXPECT_EQ(loaded.error.message, c.message);
  }
}

// Here each row is a whole text instead of an edit, since broken syntax or a repeated key cannot
// be made by changing a parsed document.
TEST(LevelLoader, TextThatIsNoTemplateIsOneError) {
  // The columns count from 1: the second comma after 40 is character 25, and in "{} {}" the second
  // object begins at 4. The repeated width and the deep nesting are reported although those texts
  // also lack required fields, so such faults come before missing ones. The last text lacks both
  // spawn and buildings, and the single error is about spawn.
  struct Case {
    std::string text;
    // Empty for a syntax error, where no field can be named, and for a root that is not an object,
    // because the empty JSON pointer means the whole document.
    std::string pointer;
    std::string message;
  } cases[] = {
      {"", "",
       "not valid JSON: line 1, column 1: syntax error while parsing value - unexpected end of input; "
       "expected '[', '{', or a literal"},
      {R"({"island": {"width": 40,, }})", "",
       "not valid JSON: line 1, column 25: syntax error while parsing object key - unexpected ','; expected string "
       "literal"},
      {"{} {}", "",
       "not valid JSON: line 1, column 4: syntax error while parsing value - unexpected '{'; expected "
       "end of input"},
      // nlohmann would keep the last of the two; neither is surely what was meant.
      {R"({"island": {"width": 40, "depth": 60, "width": 50}})", "/island/width",
       "this field appears twice in the object"},
      {R"({"buildings": [{}, {"levels": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}]})",
       "/buildings/1/levels/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0", "nested deeper than 32 levels"},
      {"[]", "", "expected a level template, an object, got an empty array"},
      {R"({"island": {"width": 40, "depth": 60, "cornerRadius": 8}})", "/spawn",
       "missing; expected the spawn point, an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto loaded = ReadLevel(c.text, "bad.json");
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error.pointer, c.pointer);
    EXPECT_EQ(loaded.error.message, c.message);
  }
}

// Line() joins file, pointer and message with a colon and a space between them, giving one line to
// print or log.
TEST(LevelLoader, AnErrorIsOneLineNamingFileAndField) {
  auto loaded = ReadLevel(Edited({"/buildings/0/levels/0/price/wood", "-3"}), "assets/levels/meadow.json");
  EXPECT_EQ(loaded.error.Line(),
            "assets/levels/meadow.json: /buildings/0/levels/0/price/wood: expected a "
            "non-negative integer, got -3");
  // A key with a line break in it stays on its line.
  auto odd = ReadLevel(Edited({"/buildings/1/a\nb", "1"}), "x.json");
  // The line break in the key must come out as the four characters \x0a. Left raw, it would split
  // the error over two lines.
  EXPECT_EQ(odd.error.Line().find('\n'), std::string::npos) << odd.error.Line();
  EXPECT_NE(odd.error.Line().find("/buildings/1/a\\x0ab: unknown field"), std::string::npos) << odd.error.Line();
}

// Holds the base sections only and none of the game loop's, so it can also show what those
// sections default to. Of the items it sets just stone, and one colour has a capital F, to show
// that hex digits may have either case.
constexpr std::string_view kSettings = R"({
  "catalogue": { "starting": ["meadow.json", "ridge.json"], "random": ["dunes.json"] },
  "fractionColors": ["#2978ff", "#F23338", "#38cc45", "#ff8014", "#994dff", "#14d6eb", "#f23dc7", "#ffdb0d"],
  "player": { "fraction": "Green", "speed": 7, "rotate": false, "rotationSmoothness": 0.5 },
  "backpack": { "widthCount": 3, "widthSpacing": 0.8, "heightCount": 20, "heightSpacing": 0.5,
                "depthCount": 1, "depthSpacing": 0.9, "updatePositionsTime": 0.2 },
  "flight": { "unloadDuration": 0.4, "unloadInterval": 0.1 },
  "resourcePacks": { "small": [ { "type": "wood", "at": [0, 1] } ],
                     "medium": [ { "type": "stone", "at": [1, 0] }, { "type": "brick", "at": [-1, 0] } ],
                     "big": [] },
  "items": { "stone": { "triggerRadius": 0.6 } }
})";

TEST(GameSettingsLoader, ReadsEveryField) {
  auto loaded = haulhold::ReadGameSettings(kSettings, "assets/game.json");
  ASSERT_TRUE(loaded) << loaded.error.Line();
  const haulhold::GameSettings& s = *loaded.data;
  EXPECT_EQ(s.catalogue.starting, (std::vector<std::string>{"meadow.json", "ridge.json"}));
  EXPECT_EQ(s.catalogue.random, (std::vector<std::string>{"dunes.json"}));
  // The colours are listed by fraction number, so index 0 is Blue, 1 Red and 7 Yellow. Each pair
  // of hex digits is one byte of red, green and blue.
  EXPECT_EQ(s.fractionColors[0], engine::Color::FromBytes(0x29, 0x78, 0xff));
  EXPECT_EQ(s.fractionColors[1], engine::Color::FromBytes(0xf2, 0x33, 0x38));
  EXPECT_EQ(s.fractionColors[7], engine::Color::FromBytes(0xff, 0xdb, 0x0d));
  // The fraction's name becomes its number, so "Green" is 2.
  EXPECT_EQ(s.player, (haulhold::PlayerSettings{2, 7, false, 0.5f}));
  EXPECT_EQ(s.backpack, (haulhold::BackpackSettings{3, 0.8f, 20, 0.5f, 1, 0.9f, 0.2f}));
  EXPECT_EQ(s.flight, (haulhold::FlightSettings{0.4f, 0.1f}));
  EXPECT_EQ(s.resourcePacks.small, (std::vector<haulhold::PackItemData>{{CurrencyType::Wood, {0, 1}}}));
  EXPECT_EQ(s.resourcePacks.medium,
            (std::vector<haulhold::PackItemData>{{CurrencyType::Stone, {1, 0}}, {CurrencyType::Brick, {-1, 0}}}));
  EXPECT_TRUE(s.resourcePacks.big.empty());
  // Items are indexed by currency, wood 0 and stone 1. Wood has no entry in the JSON, and that
  // alone must not be an error.
  EXPECT_EQ(s.items[0].triggerRadius, 0.3f);  // left out: the default
  EXPECT_EQ(s.items[1].triggerRadius, 0.6f);
}

// Works as the level's table does, on the settings. Removing the eighth colour blames the whole
// list, since its length is what is wrong, while a malformed colour is blamed by its index. "any"
// is good for a scatter rule of a level, but a pack item needs a real currency.
TEST(GameSettingsLoader, ABadFieldIsOneErrorNamingItsPointer) {
  struct Case {
    Edit edit;
    std::string pointer;
    std::string message;
  } cases[] = {
      {{"/catalogue/starting", "[]"},
       "/catalogue/starting",
       "expected at least one starting template (without one no level is ever made), got none"},
      {{"/catalogue", ""}, "/catalogue", "missing; expected the catalogue, an object"},
      // The catalogue names files in levels/ and nothing else.
      {{"/catalogue/random/0", "\"../../secret.json\""},
       "/catalogue/random/0",
       "expected a file name in levels/ ending in \".json\", without folders, got \"../../secret.json\""},
      {{"/catalogue/random/0", "\"dunes.txt\""},
       "/catalogue/random/0",
       "expected a file name in levels/ ending in \".json\", without folders, got \"dunes.txt\""},
      {{"/fractionColors/7", ""},
       "/fractionColors",
       "expected eight colours \"#rrggbb\", by fraction, got an array of 7 items"},
      {{"/fractionColors/3", "\"#12345g\""}, "/fractionColors/3", "expected a colour \"#rrggbb\", got \"#12345g\""},
      {{"/player/fraction", "\"Purple\""}, "/player/fraction", "expected a fraction: ..."},
      {{"/player/rotationSmoothness", "1.5"}, "/player/rotationSmoothness", "expected a number from 0 to 1, got 1.5"},
      {{"/backpack/heightCount", "0"}, "/backpack/heightCount", "expected a whole number from 1 to 1000, got 0"},
      {{"/flight/unloadDuration", "-1"}, "/flight/unloadDuration", "expected a number from 0, got -1"},
      {{"/resourcePacks/big", ""}, "/resourcePacks/big", "missing; expected an array of items"},
      {{"/resourcePacks/small/0/type", "\"any\""},
       "/resourcePacks/small/0/type",
       "expected a currency: \"wood\", \"stone\" or \"brick\", got \"any\""},
      {{"/items/gold", "{}"}, "/items/gold", "unknown field; the fields here are wood, stone, brick"},
      {{"/items/stone/triggerRadius", "0"}, "/items/stone/triggerRadius", "expected a number above 0, got 0"},
      {{"/territoryLayers", "3"},
       "/territoryLayers",
       "unknown field; the fields here are catalogue, fractionColors, player, backpack, flight, resourcePacks, items, "
       "flow, rewards, windows, stars, slot, shop, praise, sounds, fireworks, themes, vibration"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edit.at + " = " + c.edit.value);
    // A fresh copy for each row keeps one row's change out of the next.
    Json settings = Json::parse(kSettings);
    Json::json_pointer at(c.edit.at);
    if (c.edit.value.empty()) {
      // A reference, so that erasing changes the settings themselves and not a copy. An array has
      // to be erased by number and an object by key, hence the two branches: "/fractionColors/7"
      // turns "7" into an index and leaves 7 colours.
      Json& parent = settings[at.parent_pointer()];
      if (parent.is_array())
        parent.erase(std::stoul(at.back()));
      else
        parent.erase(at.back());
    } else {
      settings[at] = Json::parse(c.edit.value);
    }
    auto loaded = haulhold::ReadGameSettings(settings.dump(), "assets/game.json");
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error.pointer, c.pointer);
    if (c.message.ends_with("..."))
      EXPECT_TRUE(loaded.error.message.starts_with(c.message.substr(0, c.message.size() - 3))) << loaded.error.message;
    else
      EXPECT_EQ(loaded.error.message, c.message);
  }
}

// The settings with every section of the game loop round the levels.
Json LoopSettings() {
  Json settings = Json::parse(kSettings);
  // update() adds these keys to the top level and would replace a section already there whole,
  // without merging its fields. No key here occurs in the base settings, so those stay complete.
  // Many values sit on the lowest allowed edge, such as a spin time of 0 and a count of 1 for the
  // fireworks.
  settings.update(Json::parse(R"({
    "flow": { "enableChest": false, "showChestEachNthLevel": 3, "enableBonusLevel": true, "bonusLevelEachNthLevel": 2,
              "delayAfterLevelComplete": 0.5 },
    "rewards": { "level": [10, 20], "adMultiplier": [2, 3], "chest": [100, 101] },
    "windows": { "animTime": 0.2, "countTime": 0.5, "buttonScale": [0.9, 1.1], "shakePower": 5,
                 "colors": { "dimmer": "#00000080", "primary": "#00ff00" } },
    "stars": [0.1, 0.5, 0.8, 0.95],
    "slot": { "loopTime": 0.5, "spinTime": 0 },
    "shop": { "eachNthLevel": 0, "firstPrice": 10, "priceStep": 0 },
    "praise": { "words": ["NICE"], "colors": ["#ff0000"] },
    "sounds": { "levelComplete": ["coins", "tick"], "coins": ["coins"], "fireworks": ["firework_pop"] },
    "fireworks": { "count": 1, "delay": 0, "distanceFromCamera": 4, "worldRadius": 0 },
    "themes": ["dusk", "day"],
    "vibration": { "delay": 0 }
  })"));
  return settings;
}

TEST(GameSettingsLoader, ReadsTheGameLoopsSectionsOrTheirDefaults) {
  auto loaded = haulhold::ReadGameSettings(LoopSettings().dump(), "assets/game.json");
  ASSERT_TRUE(loaded) << loaded.error.Line();
  const haulhold::GameSettings& s = *loaded.data;
  EXPECT_EQ(s.flow, (haulhold::FlowSettings{false, 3, true, 2, 0.5f}));
  // The ranges leave out their upper end, so the chest's 100 to 101 holds only 100 and is the
  // narrowest range accepted.
  EXPECT_EQ(s.rewards, (haulhold::RewardSettings{{10, 20}, {2, 3}, {100, 101}}));
  EXPECT_EQ(s.windows.animTime, 0.2f);
  EXPECT_EQ(s.windows.countTime, 0.5f);
  EXPECT_EQ(s.windows.pressedScale, 0.9f);
  EXPECT_EQ(s.windows.popScale, 1.1f);
  // Eight hex digits give the window colours an alpha as the last byte, here 0x80. Six digits are
  // accepted as well, as the next check shows.
  EXPECT_EQ(s.windows.colors.dimmer, engine::Color::FromBytes(0, 0, 0, 0x80));
  EXPECT_EQ(s.windows.colors.primary, engine::Color::FromBytes(0, 0xff, 0));
  // A section given in part keeps the defaults for the rest: the panel colour is absent although
  // two other colours are set.
  EXPECT_EQ(s.windows.colors.panel, haulhold::WindowColors{}.panel) << "left out: the default";
  EXPECT_EQ(s.stars, (std::vector<float>{0.1f, 0.5f, 0.8f, 0.95f}));
  EXPECT_EQ(s.slot, (haulhold::SlotSettings{0.5f, 0}));
  // A shop interval of 0 is accepted, unlike the intervals of the chest and the bonus level, which
  // begin at 1.
  EXPECT_EQ(s.shop, (haulhold::ShopData{0, 10, 0}));
  EXPECT_EQ(s.praise.words, (std::vector<std::string>{"NICE"}));
  EXPECT_EQ(s.sounds.levelComplete, (std::vector<std::string>{"coins", "tick"}));
  EXPECT_EQ(s.fireworks, (haulhold::FireworksData{1, 0, 4, 0}));
  EXPECT_EQ(s.themes, (std::vector<std::string>{"dusk", "day"}));
  EXPECT_EQ(s.vibrationDelay, 0.0f);

  // The same settings without any of these sections must still load and equal a
  // default-constructed struct.
  auto bare = haulhold::ReadGameSettings(kSettings, "assets/game.json");
  ASSERT_TRUE(bare) << bare.error.Line();
  const haulhold::GameSettings defaults;
  EXPECT_EQ(bare.data->flow, defaults.flow);
  EXPECT_EQ(bare.data->windows, defaults.windows);
  EXPECT_TRUE(bare.data->themes.empty()) << "none named: every theme of the art";
}

// Values the game cannot run with: a rule that divides by zero, an animation that never
// shows its window, a spin or fireworks that never end, a list drawn from at random
// that is empty, fewer stars than the completed window shows, art that does not exist.
TEST(GameSettingsLoader, RefusesGameLoopValuesTheGameCannotRunWith) {
  // Rows stand just past an edge where they can: an animation time of 0, two stars where three are
  // needed, or the range 30 to 30, which is empty because its upper end does not count. A list may
  // be left out, yet must not be given empty: no themes key means every theme, while an empty
  // array is refused.
  struct Case {
    Edit edit;
    std::string pointer;
    std::string message;
  } cases[] = {
      {{"/flow/showChestEachNthLevel", "0"}, "/flow/showChestEachNthLevel",
       "expected a whole number from 1 to 1000000, got 0"},
      {{"/flow/bonusLevelEachNthLevel", "-4"}, "/flow/bonusLevelEachNthLevel",
       "expected a whole number from 1 to 1000000, got -4"},
      {{"/flow/delayAfterLevelComplete", "-1"}, "/flow/delayAfterLevelComplete",
       "expected a number of seconds from 0 to 600, got -1"},
      {{"/windows/animTime", "0"}, "/windows/animTime", "expected a number of seconds above 0, at most 60, got 0"},
      {{"/windows/animTime", "-0.3"}, "/windows/animTime", "expected a number of seconds above 0, at most 60, got -0.3"},
      {{"/windows/colors/dimmer", "\"#000\""}, "/windows/colors/dimmer",
       "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"#000\""},
      {{"/slot/loopTime", "0"}, "/slot/loopTime", "expected a number of seconds above 0, at most 60, got 0"},
      {{"/praise/words", "[]"}, "/praise/words",
       "expected an array of words (at least one: the game draws from it), got an empty array"},
      {{"/praise/colors", "[]"}, "/praise/colors",
       "expected an array of colours (at least one: the game draws from it), got an empty array"},
      {{"/sounds/coins", "[]"}, "/sounds/coins",
       "expected an array of sound names (at least one: the game draws from it), got an empty array"},
      {{"/sounds/fireworks/0", "\"bang\""}, "/sounds/fireworks/0", "expected a sound of the art: \"coins\", ..."},
      {{"/stars", "[0.3, 0.6]"}, "/stars",
       "expected an array of the stars' thresholds (at least three: the completed window shows three stars), got an "
       "array of 2 items"},
      {{"/fireworks/count", "0"}, "/fireworks/count", "expected a whole number from 1 to 1000, got 0"},
      {{"/themes", "[]"}, "/themes",
       "expected an array of colour themes (at least one: each won level takes the next), got an empty array"},
      {{"/themes/1", "\"night\""}, "/themes/1", "expected a colour theme of the art: \"day\", \"sunset\", ..."},
      {{"/rewards/chest", "[200, 150]"}, "/rewards/chest", "expected a range [min, max) of whole numbers, ..."},
      {{"/rewards/level", "[30, 30]"}, "/rewards/level", "expected a range [min, max) of whole numbers, ..."},
      {{"/slot/reels", "3"}, "/slot/reels", "unknown field; the fields here are loopTime, spinTime"},
      {{"/shop/eachNthLevel", "-1"}, "/shop/eachNthLevel", "expected a whole number from 0 to 1000000, got -1"},
      {{"/shop/firstPrice", "-5"}, "/shop/firstPrice", "expected ..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edit.at + " = " + c.edit.value);
    Json settings = LoopSettings();
    // Only sets values. There is no branch for removal, so an empty value in this table would make
    // the parse throw.
    settings[Json::json_pointer(c.edit.at)] = Json::parse(c.edit.value);
    auto loaded = haulhold::ReadGameSettings(settings.dump(), "assets/game.json");
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error.pointer, c.pointer);
    if (c.message.ends_with("..."))
      EXPECT_TRUE(loaded.error.message.starts_with(c.message.substr(0, c.message.size() - 3))) << loaded.error.message;
    else
      EXPECT_EQ(loaded.error.message, c.message);
  }
}

// Makes the missing folders first, since opening a file does not create them. The stream is a
// temporary, closed at the end of the statement, so the text is on disk when the caller loads it.
// Binary mode keeps line breaks as they are, and a second write to the same file replaces the
// first.
void Write(const std::filesystem::path& file, std::string_view text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// Also covers the other ways a path fails before any JSON is parsed: nothing there, or a folder in
// place of a file.
TEST(LevelFiles, AFileTooLargeIsRefusedUnread) {
  hh_test::TempFolder folder;
  // Valid JSON, so only its size can refuse it.
  std::string big = "{\"island\": \"" + std::string(haulhold::kMaxDataFileBytes, 'x') + "\"}";
  // The JSON around the x characters adds 14 bytes, so the file is 1048576 + 14 = 1048590 bytes,
  // just over the limit.
  Write(folder / "big.json", big);
  auto loaded = haulhold::LoadLevel(folder / "big.json");
  ASSERT_FALSE(loaded);
  EXPECT_EQ(loaded.error.message, "is " + std::to_string(big.size()) + " bytes; a data file may hold at most 1048576");
  auto missing = haulhold::LoadLevel(folder / "none.json");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error.file, (folder / "none.json").string());
  // Only the start is compared, as the reason that follows may differ between systems.
  EXPECT_TRUE(missing.error.message.starts_with("cannot be read: ")) << missing.error.message;
  EXPECT_EQ(haulhold::LoadLevel(folder.Path()).error.message, "cannot be read: not a regular file");
}

// The templates are found through the catalogue in game.json, as names inside levels/. Two
// starting templates are good and the random one is not, so one bad template must refuse the whole
// load, and the error must give that template's path, not that of game.json.
TEST(LevelFiles, GameDataIsTheSettingsAndEveryTemplateOrTheFirstError) {
  hh_test::TempFolder folder;
  Json settings = Json::parse(kSettings);
  Write(folder / "game.json", settings.dump());
  Write(folder / "levels/meadow.json", hh_test::kSmallLevel);
  Write(folder / "levels/ridge.json", hh_test::kSmallLevel);
  Write(folder / "levels/dunes.json", Edited({"/spawn/yaw", "\"north\""}));
  auto bad = haulhold::LoadGameData(folder.Path());
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error.Line(),
            (folder / "levels/dunes.json").string() + ": /spawn/yaw: expected a number, got \"north\"");

  // Repairs the one bad file by writing over it; the rest of the folder stays as it was for the
  // second load. All three files now hold the same text, so building ids may repeat from level to
  // level, though not within one.
  Write(folder / "levels/dunes.json", hh_test::kSmallLevel);
  auto good = haulhold::LoadGameData(folder.Path());
  ASSERT_TRUE(good) << good.error.Line();
  ASSERT_EQ(good.data->starting.size(), 2u);
  // The lists keep the catalogue's order, with ridge second. As the contents are equal, only the
  // name taken from the file tells the levels apart.
  EXPECT_EQ(good.data->starting[1].name, "ridge");
  ASSERT_EQ(good.data->random.size(), 1u);
  EXPECT_EQ(good.data->random[0].name, "dunes");
  EXPECT_EQ(good.data->settings.player.fraction, 2);
}

}  // namespace
