// Sound effects, the sound and vibration switches, and the settings window that shows
// them.
#include <gtest/gtest.h>

#include "audio/sound_effect.h"
#include "engine/audio/audio_source.h"
#include "engine/services/haptics.h"
#include "tests/support/game_loop_fixture.h"

namespace {

using hh_test::GameLoop;

// 441 mono samples at 44100 a second make a silent clip of 0.01 s; the tests count playing shots
// and read names, so what it sounds like does not matter.
std::shared_ptr<const engine::AudioClip> Clip(const char* name) {
  return engine::AudioClip::Create(name, std::vector<float>(441, 0.0f), 1, 44100);
}

// The cast is unchecked and holds only while the harness runs on a RecordingHaptics backend. The
// result is a reference to that backend, so a Clear() through it empties the real record.
engine::RecordingHaptics& Played(GameLoop& game) {
  return static_cast<engine::RecordingHaptics&>(game.h.scene().Module<engine::Haptics>().Backend());
}

// Counts the shots on the manager's own source only; an effect with another source has to be
// counted there.
int OneShots(GameLoop& game) { return game.sound->SfxAudioSource()->OneShotsPlaying(); }

TEST(SoundEffect, WalksItsClipsInOrderAndKeepsItsVolumes) {
  hh_test::SceneHarness h;
  engine::GameObject& o = h.scene().CreateObject("Effect");
  auto& source = o.AddComponent<engine::AudioSource>();
  source.SetVolume(0.4f);
  auto& effect = o.AddComponent<haulhold::SoundEffect>();
  effect.sounds = {Clip("a"), Clip("b"), Clip("c")};
  // The step lets the effect start up. The source's volume must be set before it, as 0.4 is what
  // the effect later falls back to as its initial volume.
  h.Step();
  std::vector<std::string> order;
  // Four requests over three clips: the fourth wraps round to "a".
  for (int i = 0; i < 4; ++i) order.push_back(effect.GetNextSound()->Name());
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "a"}));
  effect.StopAndPlay();
  EXPECT_FLOAT_EQ(source.Volume(), 0.4f) << "-1: the initial volume";
  effect.StopAndPlayRandom();
  EXPECT_FLOAT_EQ(source.Volume(), 1);
  // The pitch is random, so the range is checked over 50 draws; 1e-6 allows for float rounding at
  // its ends.
  for (int i = 0; i < 50; ++i) {
    effect.RandomizePitch();
    EXPECT_GE(source.Pitch(), 0.9f - 1e-6f);
    EXPECT_LE(source.Pitch(), 1.1f + 1e-6f);
  }
  // The loop above leaves some random pitch behind, so a pitch of 1 shows that Play with false
  // puts it back. The count of one also shows that the StopAndPlay calls before it left no
  // one-shots on the source.
  effect.Play(1, false);
  EXPECT_FLOAT_EQ(source.Pitch(), 1);
  EXPECT_EQ(source.OneShotsPlaying(), 1);
}

TEST(SoundEffect, WithoutASourceOrClipsItPlaysNothing) {
  hh_test::SceneHarness h;
  auto& bare = h.scene().CreateObject("Bare").AddComponent<haulhold::SoundEffect>();
  bare.sounds = {Clip("a")};
  engine::GameObject& o = h.scene().CreateObject("Empty");
  auto& source = o.AddComponent<engine::AudioSource>();
  auto& empty = o.AddComponent<haulhold::SoundEffect>();
  h.Step();
  // Each effect lacks one half: `bare` has a clip but no source, `empty` a source but no clips.
  // The calls must simply return.
  bare.Play();
  bare.StopAndPlay();
  empty.Play();
  empty.PlayRandom();
  EXPECT_EQ(source.OneShotsPlaying(), 0);
  EXPECT_EQ(empty.GetNextSound(), nullptr);
}

TEST(SoundManager, TheSwitchSilencesEverySound) {
  GameLoop game;
  game.Boot();
  game.levels->StartLevel();
  game.levels->CompleteLevel();
  EXPECT_EQ(OneShots(game), 1) << "the level-complete sound";
  // The reward and the fireworks add one shot each to the level-complete sound, 1 + 1 + 1 = 3. No
  // frame is stepped in between, so no shot can run out before the count.
  game.wallet->AddCustomReward(5);
  game.sound->OnFireworksPlay();
  EXPECT_EQ(OneShots(game), 3);

  game.sound->ToggleSounds();
  EXPECT_FALSE(game.sound->IsSoundEnabled);
  // The fallback is the opposite of the expected value, so a key that was never saved fails the
  // check instead of passing by default. The check after switching on again does the same with
  // false.
  EXPECT_FALSE(Halvory::Kovo::Kovo::Load<bool>("isSoundEnabled", true));
  EXPECT_EQ(OneShots(game), 0) << "switching off stops what plays";
  EXPECT_EQ(game.windows.settings->soundsButton->FirstSprite(), game.windows.settings->soundsOff);
  game.wallet->AddCustomReward(5);
  game.sound->OnFireworksPlay();
  EXPECT_EQ(OneShots(game), 0);
  // The fireworks effect on a source of its own, outside the manager, stays quiet too.
  engine::GameObject& outside = game.h.scene().CreateObject("Outside");
  auto& own = outside.AddComponent<engine::AudioSource>();
  auto& effect = outside.AddComponent<haulhold::SoundEffect>();
  effect.sounds = {Clip("boom")};
  // Stopping or muting the manager's source would not reach this effect, so its silence has to
  // come from the switch itself.
  game.sound->fireworks = &effect;
  game.h.Step();
  game.sound->OnFireworksPlay();
  EXPECT_EQ(own.OneShotsPlaying(), 0);

  game.sound->ToggleSounds();
  EXPECT_TRUE(Halvory::Kovo::Kovo::Load<bool>("isSoundEnabled", false));
  game.wallet->AddCustomReward(5);
  EXPECT_EQ(OneShots(game), 1) << "listening again once switched on";
}

TEST(VibrationController, PresetsShareACooldownBehindTheSwitch) {
  hh_test::HarnessConfig config;
  // 1/64 s is exact in binary, so the frames add up without rounding: three make 0.046875 s, just
  // short of the 0.05 s cooldown, and four make 0.0625 s, just past it.
  config.deltaTime = 1.0 / 64;
  GameLoop game(config);
  game.Boot();
  haulhold::VibrationController& v = *game.vibration;
  auto& played = Played(game);
  v.TriggerSuccess();
  // Swallowed although it is another preset: the cooldown is shared by all of them, not kept for
  // each.
  v.TriggerHeavyImpact();
  EXPECT_EQ(played.Played(), std::vector<engine::HapticType>{engine::HapticType::Success});
  game.h.Step(3);
  v.TriggerSelection();
  EXPECT_EQ(played.Played().size(), 1u) << "0.05 s have not passed";
  game.h.Step();
  v.TriggerSelection();
  EXPECT_EQ(played.Played().size(), 2u);

  // Ten frames are about 0.16 s, well past the cooldown, so from here on only the switch can keep
  // the presets quiet. The record is cleared after the toggle, so nothing felt up to then counts.
  game.h.Step(10);
  v.ToggleVibro();
  EXPECT_FALSE(Halvory::Kovo::Kovo::Load<bool>("isVibroEnabled", true));
  played.Clear();
  for (auto trigger : {&haulhold::VibrationController::TriggerSelection, &haulhold::VibrationController::TriggerSuccess,
                       &haulhold::VibrationController::TriggerWarning, &haulhold::VibrationController::TriggerFailure,
                       &haulhold::VibrationController::TriggerLightImpact,
                       &haulhold::VibrationController::TriggerMediumImpact,
                       &haulhold::VibrationController::TriggerHeavyImpact}) {
    (v.*trigger)();
    // Without this wait, the cooldown could hide a preset that ignores the switch.
    game.h.Step(10);
  }
  EXPECT_TRUE(played.Played().empty());
}

TEST(VibrationController, APressOnAButtonIsFelt) {
  GameLoop game;
  game.Boot();
  game.UntilOpen(*game.windows.mainMenu);
  game.Tap(*game.windows.mainMenu->settingsButton);
  EXPECT_EQ(Played(game).Played(), std::vector<engine::HapticType>{engine::HapticType::LightImpact});
}

TEST(VibrationController, ASavedOffHoldsWhateverTheStartUpOrder) {
  hh_test::TempFolder folder;
  {
    // The first game lives in a scope of its own and is gone before the second opens the same
    // folder, so the switch can only carry over through what was saved.
    GameLoop first(hh_test::OnFolder(folder.Path()));
    first.Boot();
    first.vibration->ToggleVibro();
    first.h.Step(6);
    first.Quit();
  }
  // A controller made after the puller: its first-frame step comes too late to listen.
  GameLoop game(hh_test::OnFolder(folder.Path()));
  auto& late = game.h.scene().CreateObject("LateVibration");
  // Switched off before Boot, so that the late controller is the one that has to pick up the saved
  // state.
  game.vibration->gameObject().SetActive(false);
  auto& v = late.AddComponent<haulhold::VibrationController>();
  game.Boot();
  EXPECT_FALSE(v.IsVibroEnabled);
  EXPECT_EQ(game.windows.settings->vibroButton->FirstSprite(), game.windows.settings->vibroOff);
}

TEST(SettingsWindow, CloseGoesBackToTheMainMenuOnce) {
  GameLoop game;
  game.Boot();
  game.UntilOpen(*game.windows.mainMenu);
  game.Tap(*game.windows.mainMenu->settingsButton);
  game.UntilOpen(*game.windows.settings);
  EXPECT_TRUE(game.ui->IsDimmed());
  int menuOpens = 0;
  // The event is shared by all windows, hence the filter. It is subscribed after the menu's first
  // opening, so only the return from the settings counts.
  haulhold::UIWindow::OnOpen().Add([&](engine::Component* w) { menuOpens += w == game.windows.mainMenu; });
  game.Tap(*game.windows.settings->closeButton);
  // The second tap comes while the window is already on its way out and must not open the menu
  // again.
  game.Tap(*game.windows.settings->closeButton);
  EXPECT_EQ(menuOpens, 1);
  game.UntilOpen(*game.windows.mainMenu);
  game.h.Step(3);
  EXPECT_FALSE(game.ui->IsDimmed());
}

}  // namespace
