#pragma once
// The shared smoke puff: a short burst of soft white clouds that rise, swell and fade,
// sized for a building. It never plays by itself; its start colour is a range, so an
// effect's colour change takes.
namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace haulhold {

class ArtLibrary;

void SetUpSmokePuff(engine::ParticleSystem& system, ArtLibrary& art);
// A child "Smoke" of `parent`, turned so the system's +z points up, with the puff set up.
engine::ParticleSystem& AddSmokePuff(engine::GameObject& parent, ArtLibrary& art);

}  // namespace haulhold
