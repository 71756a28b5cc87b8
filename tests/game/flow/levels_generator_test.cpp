// The level catalogue: starting templates in order, then random ones each once before
// any again, the saved place in the catalogue, and the live level object.
#include "game/flow/levels_generator.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "save/kovo.h"
#include "save/kovo_initializer.h"
#include "save/kovo_puller.h"
#include "tests/support/level_fixture.h"

namespace {

using Halvory::Kovo::Kovo;
using haulhold::LevelsGenerator;

// A game with the save library and a catalogue of `starting` templates "s0", "s1"…
// and `random` ones "r0", "r1"…
struct Catalogue {
  Catalogue(int starting, int random) {
    engine::GameObject& kovo = game.h.scene().CreateObject("Kovo");
    kovo.AddComponent<Halvory::Kovo::KovoInitializer>();
    kovo.AddComponent<Halvory::Kovo::KovoPuller>();
    for (int i = 0; i < starting; ++i)
      generator.startingLevelPrefabs.push_back(hh_test::LevelPrefab(hh_test::LevelPlan().Named("s" + std::to_string(i))));
    for (int i = 0; i < random; ++i)
      generator.randomLevelPrefabs.push_back(hh_test::LevelPrefab(hh_test::LevelPlan().Named("r" + std::to_string(i))));
    game.h.Step();  // the save is pulled before the first frame
  }
  // The live level's template, or "" when there is none.
  std::string Live() const {
    haulhold::Level* level = generator.CurrentLevel();
    return level ? level->gameObject().Name() : "";
  }

  hh_test::GameScene game;
  LevelsGenerator& generator = *game.generator;
};

TEST(LevelsGenerator, PlaysTheStartingTemplatesThenEveryRandomOneOnceBeforeAnyAgain) {
  Catalogue c(3, 4);
  c.generator.SpawnCurrentLevel();
  std::vector<std::string> played{c.Live()};
  c.generator.SpawnNextLevel();
  played.push_back(c.Live());
  c.generator.SpawnNextLevel();
  played.push_back(c.Live());
  EXPECT_EQ(played, (std::vector<std::string>{"s0", "s1", "s2"}));

  std::set<std::string> randoms;
  for (int i = 0; i < 4; ++i) {
    c.generator.SpawnNextLevel();
    randoms.insert(c.Live());
    EXPECT_EQ(c.Live(), "r" + std::to_string(c.generator.currentLevelsIndex - 3));
  }
  EXPECT_EQ(randoms, (std::set<std::string>{"r0", "r1", "r2", "r3"}));
  EXPECT_TRUE(c.generator.levelsIndices.empty());
  c.generator.SpawnNextLevel();
  EXPECT_EQ(c.generator.levelsIndices.size(), 3u) << "refilled, then drawn from";
  EXPECT_EQ(c.Live().front(), 'r');

  // One live level: the ones it replaced are gone at the end of the frame.
  c.game.h.Step();
  EXPECT_EQ(c.game.h.scene().FindObjectsOfType<haulhold::Level>().size(), 1u);
}

TEST(LevelsGenerator, WithoutRandomTemplatesTheStartingOnesComeAgain) {
  Catalogue c(2, 0);
  c.generator.SpawnCurrentLevel();
  c.generator.SpawnNextLevel();
  c.generator.SpawnNextLevel();
  EXPECT_EQ(c.Live(), "s0");
  EXPECT_EQ(c.generator.currentLevelsIndex, 0);
}

TEST(LevelsGenerator, WithoutStartingTemplatesNothingIsEverSpawned) {
  Catalogue c(0, 2);
  c.generator.SpawnCurrentLevel();
  c.generator.SpawnNextLevel();
  EXPECT_EQ(c.Live(), "");
}

TEST(LevelsGenerator, TheSavedPlaceIsClampedToTheCatalogueAndSpawnedAgain) {
  struct Case {
    int saved;  // -100: none saved
    std::string live;
    int index;
  };
  for (Case k : {Case{-100, "s0", 0}, Case{1, "s1", 1}, Case{4, "r1", 4}, Case{9, "r3", 6}, Case{-2, "s0", 0}}) {
    SCOPED_TRACE(k.saved);
    Catalogue c(3, 4);
    if (k.saved != -100) {
      Kovo::Save("currentLevelsIndex", k.saved);
      c.generator.Kovo_OnDefaultSavePulled();
    }
    EXPECT_EQ(c.generator.currentLevelsIndex, k.index);
    c.generator.SpawnCurrentLevel();
    EXPECT_EQ(c.Live(), k.live);
  }
}

TEST(LevelsGenerator, SavesItsPlaceInTheDefaultSave) {
  Catalogue c(3, 4);
  c.generator.SpawnCurrentLevel();
  c.generator.SpawnNextLevel();
  c.generator.SaveCurrentLevelIndex();
  EXPECT_EQ(Kovo::Load<int>("currentLevelsIndex", -1), 1);
}

}  // namespace
