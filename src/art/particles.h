#pragma once
// The shared particle effects. None plays by itself: each waits for Play (with its
// children), and each start colour is a range, so an effect's colour change takes.
//
// The smoke puff: a short burst of soft white clouds that rise, swell and fade, sized for
// a building. The effects of the windows are sized for 10 to 15 units in front of the
// camera, where the window effects place them; particles are drawn with the world, under
// a screen canvas, so they show where a window leaves the world in view (round a panel,
// through the dimmer).
namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace haulhold {

class ArtLibrary;

void SetUpSmokePuff(engine::ParticleSystem& system, ArtLibrary& art);
// A child "Smoke" of `parent`, turned so the system's +z points up, with the puff set up.
engine::ParticleSystem& AddSmokePuff(engine::GameObject& parent, ArtLibrary& art);

// A child "Fireworks" of `parent`, turned so the system's +z points up: each Play
// bursts some 80 sparks, warm ones from the system flung up and out, cool ones from its
// child "Glitter" every way, some 3 units out, rising before they fall and fade within
// 1.8 s. Playing again while sparks fly adds a burst.
engine::ParticleSystem& AddFireworks(engine::GameObject& parent, ArtLibrary& art);
// A child "Coins" of `parent`: one burst (its first, whose count a caller may set) of
// coins that spread out and hang there for 3 s without falling, for an attractor to pull
// to the gold counter.
engine::ParticleSystem& AddCoinBurst(engine::GameObject& parent, ArtLibrary& art);
// A child "Confetti" of `parent`, turned so the system's +z points up: a shot of 72 to
// 90 coloured scraps, the system's and its two children "Scraps"', thrown up some 3
// units, falling back and fading within 2.8 s.
engine::ParticleSystem& AddConfetti(engine::GameObject& parent, ArtLibrary& art);

}  // namespace haulhold
