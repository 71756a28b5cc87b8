// The music player's order of tracks and what a track reports of where it stands.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "audio/music_player.h"
#include "audio/track.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "tests/support/scene_harness.h"

namespace {

using haulhold::MusicPlayer;
using haulhold::Track;

// A clip of `seconds` at 1000 samples a second.
std::shared_ptr<const engine::AudioClip> Clip(const std::string& name, float seconds) {
  return engine::AudioClip::Create(name, std::vector<float>(static_cast<size_t>(seconds * 1000), 0.1f), 1, 1000);
}

// Builds a player whose tracks are child objects named "A", "B" and so on, all with the same
// tempo, scale and sync points. The player's list is filled by hand before the first step. The
// scene in `h` owns the objects, so `player` is valid only as long as the rig.
struct MusicRig {
  explicit MusicRig(int tracks, float seconds = 0.25f, uint64_t seed = 1) : h(Config(seed)) {
    engine::GameObject& root = h.scene().CreateObject("Music");
    player = &root.AddComponent<MusicPlayer>();
    for (int i = 0; i < tracks; ++i) {
      engine::GameObject& o = h.scene().CreateObject(std::string(1, static_cast<char>('A' + i)), &root.transform());
      o.AddComponent<engine::AudioSource>(Clip(o.Name(), seconds));
      auto& track = o.AddComponent<Track>();
      track.bpm = 120;
      track.scale = {"C", "G", "Am", "F"};
      // Each entry is a time in seconds and an intensity, in rising order of time.
      track.syncData = {{0.5f, 1}, {1, 0.5f}, {2, 1}};
      player->bgm.emplace_back(&track);
    }
  }
  // Static because it runs in the initializer of `h`, before the rig's members exist.
  static hh_test::HarnessConfig Config(uint64_t seed) {
    hh_test::HarnessConfig c;
    c.seed = seed;
    return c;
  }
  hh_test::SceneHarness h;
  MusicPlayer* player;
};

TEST(MusicPlayer, NeverPlaysATrackTwiceInARowAndKeepsTheOthersReady) {
  for (uint64_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    MusicRig rig(3, 0.25f, seed);
    rig.player->Play();
    std::vector<std::string> order;
    Track* last = nullptr;
    // A frame is 0.125 s, so 200 of them make 25 s and a 0.25 s clip fills about two. That allows
    // for up to 100 changes; the bound of 30 below leaves room for frames lost between tracks.
    for (int i = 0; i < 200; ++i) {
      rig.h.Step();
      Track* now = rig.player->CurrentTrack();
      ASSERT_NE(now, nullptr);
      // A track that spans several frames is noted once, when it takes over.
      if (now == last) continue;
      order.push_back(now->gameObject().Name());
      last = now;
      // The playlist: the two not playing.
      ASSERT_EQ(rig.player->playlist.size(), 2u);
      for (const auto& t : rig.player->playlist) EXPECT_NE(t.Get(), now);
    }
    ASSERT_GT(order.size(), 30u);
    std::set<std::string> heard(order.begin(), order.end());
    EXPECT_EQ(heard.size(), 3u) << "every track comes";
    for (size_t i = 1; i < order.size(); ++i) EXPECT_NE(order[i], order[i - 1]) << "at " << i;
  }
}

TEST(MusicPlayer, ASingleTrackPlaysAgainFromTheStartAndStopEndsIt) {
  MusicRig rig(1);
  int plays = 0, stops = 0;
  MusicPlayer::OnPlay().Add([&] { ++plays; });
  MusicPlayer::OnStop().Add([&] { ++stops; });
  rig.h.Step(3);
  EXPECT_EQ(rig.player->CurrentTrack(), nullptr) << "no track chosen while the music is not wanted";
  rig.player->Play();
  // The event fires within Play() itself, before any frame; the current track is read only after
  // the next step.
  EXPECT_EQ(plays, 1);
  rig.h.Step();
  Track* track = rig.player->CurrentTrack();
  ASSERT_NE(track, nullptr);
  EXPECT_TRUE(track->IsPlaying());
  // The clip lasts two frames; then the same track starts over.
  int restarts = 0, last = track->Time();
  for (int i = 0; i < 12; ++i) {
    rig.h.Step();
    EXPECT_EQ(rig.player->CurrentTrack(), track);
    // The play position only falls when the clip begins anew. Twelve frames at two a pass give
    // about six restarts, so three is a cautious bound.
    if (track->Time() < last) ++restarts;
    last = track->Time();
  }
  EXPECT_GE(restarts, 3);
  // With nothing else to choose from, the only track stays in the playlist while it plays; with
  // three, the playing one is left out.
  EXPECT_EQ(rig.player->playlist.size(), 1u);
  rig.player->Stop();
  EXPECT_EQ(stops, 1);
  EXPECT_FALSE(track->IsPlaying());
  // Four frames are 0.5 s, twice the clip's length, so a restart would have shown by now.
  rig.h.Step(4);
  EXPECT_FALSE(track->IsPlaying()) << "stopped music is not started again";
}

TEST(Track, KnowsItsBarsNotesAndSyncPoints) {
  // Ten seconds are 10000 samples, enough for the furthest position read below, 8010.
  MusicRig rig(1, 10);
  rig.h.Step();
  Track& track = *rig.player->bgm[0];
  // 120 beats a minute at 1000 samples a second: a bar of four beats is 2 s.
  EXPECT_FLOAT_EQ(track.Bar(), 2000);
  EXPECT_FLOAT_EQ(track.Beat(), 500);
  engine::AudioSource& source = *track.audio;
  struct Case {
    int sample;
    const char* note;
  };
  // The positions lie 10 samples either side of the bar lines at 2000 and 8000. Sample 7990 is in
  // the fourth bar, "F", and 8010 in the fifth, which wraps round to "C". Position 0 still counts
  // to the bar before the first, so it gives the last note of the scale.
  for (Case c : {Case{0, "F"}, Case{10, "C"}, Case{1990, "C"}, Case{2010, "G"}, Case{7990, "F"}, Case{8010, "C"}}) {
    source.SetTimeSamples(c.sample);
    EXPECT_EQ(track.GetCurrentNote(), c.note) << c.sample;
  }
  // Before the first sync point's time, the first; then the latest reached.
  source.SetTime(0);
  track.Play();
  EXPECT_FLOAT_EQ(track.GetSyncData().time, 0.5f);
  rig.h.Step(9);  // 1.125 s
  EXPECT_FLOAT_EQ(track.GetSyncData().time, 1);
  EXPECT_EQ(track.lastSync, 1);
  rig.h.Step(8);  // 2.125 s
  EXPECT_FLOAT_EQ(track.GetSyncData().intencity, 1);
  // The first and the third sync point share the intensity 1, so the index is what tells them
  // apart.
  EXPECT_EQ(track.lastSync, 2);
  track.Play();
  EXPECT_EQ(track.lastSync, 0) << "a new play starts the pass again";
}

}  // namespace
