/*
 * Checks that the haptics module hands each preset to its backend and logs it at debug level. The
 * default backend records what was played, so the first test reads it back in order; the second
 * swaps in a backend and checks that a later null is refused with an error and leaves that backend
 * in place.
 */
#include "engine/services/haptics.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace {

using engine::HapticType;

TEST(Haptics, RecordsAndLogsEveryPresetByDefault) {
  engine::LogCapture log;
  engine::Scene scene;
  auto& haptics = scene.Module<engine::Haptics>();
  const std::vector<std::pair<HapticType, const char*>> presets = {
      {HapticType::Selection, "Selection"},     {HapticType::Success, "Success"},
      {HapticType::Warning, "Warning"},         {HapticType::Failure, "Failure"},
      {HapticType::LightImpact, "LightImpact"}, {HapticType::MediumImpact, "MediumImpact"},
      {HapticType::HeavyImpact, "HeavyImpact"},
  };
  std::vector<HapticType> played;
  std::vector<std::string> lines;
  for (const auto& [type, name] : presets) {
    haptics.Play(type);
    played.push_back(type);
    lines.push_back(std::string("Haptic: ") + name);
  }
  // The cast doubles as the check that a fresh scene starts with the recording backend.
  auto* recording = dynamic_cast<engine::RecordingHaptics*>(&haptics.Backend());
  ASSERT_NE(recording, nullptr);
  EXPECT_EQ(recording->Played(), played);
  EXPECT_EQ(log.Lines(), lines);
  for (const auto& record : log.Records()) EXPECT_EQ(record.level, engine::LogLevel::Debug);
}

TEST(Haptics, PlaysThroughTheBackendSet) {
  engine::LogCapture log;
  engine::Scene scene;
  auto& haptics = scene.Module<engine::Haptics>();
  auto backend = std::make_unique<engine::RecordingHaptics>();
  // Taken before the move empties `backend`; the module owns the object from then on, and this
  // pointer only looks at it.
  auto* mine = backend.get();
  haptics.SetBackend(std::move(backend));
  haptics.SetBackend(nullptr);  // refused, with a line
  haptics.Play(HapticType::HeavyImpact);
  EXPECT_EQ(&haptics.Backend(), mine);
  EXPECT_EQ(mine->Played(), std::vector<HapticType>{HapticType::HeavyImpact});
  EXPECT_EQ(log.Count("null", engine::LogLevel::Error), 1);
}

}  // namespace
