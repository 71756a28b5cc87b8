#pragma once
// The settings of a particle system, as plain values the game sets directly.
#include <vector>

#include "engine/core/random.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"

namespace engine {

// A constant (min == max) or a value drawn between two constants, both ends included.
struct FloatRange {
  float min = 0, max = 0;
  constexpr FloatRange() = default;
  constexpr FloatRange(float v) : min(v), max(v) {}
  constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
  float Draw(Random& r) const { return min == max ? min : r.Range(min, max); }
};

// One colour (min == max) or a colour drawn between two, channel by channel along one
// random step.
struct ColorRange {
  Color min = Color::white(), max = Color::white();
  constexpr ColorRange() = default;
  constexpr ColorRange(Color c) : min(c), max(c) {}
  constexpr ColorRange(Color lo, Color hi) : min(lo), max(hi) {}
  Color Draw(Random& r) const { return min == max ? min : Color::Lerp(min, max, r.Value()); }
};

// A number of particles emitted at once, `time` seconds into each cycle of the system,
// repeated `cycleCount` times (0: until the cycle ends) every `repeatInterval` seconds.
struct Burst {
  float time = 0;
  int minCount = 30, maxCount = 30;  // both ends included
  int cycleCount = 1;
  float repeatInterval = 0.01f;
};

struct MainModule {
  float duration = 5;  // seconds of one cycle
  bool loop = true;
  bool playOnAwake = true;  // plays whenever the system is enabled on an active object
  FloatRange startDelay = 0;
  FloatRange startLifetime = 5;
  FloatRange startSpeed = 5;
  FloatRange startSize = 1;
  ColorRange startColor{};
  float gravityModifier = 0;  // times the world's gravity, 9.81 downwards
  int maxParticles = 1000;
};

struct EmissionModule {
  bool enabled = true;
  float rateOverTime = 10;  // particles per second
  std::vector<Burst> bursts{};
};

enum class ParticleShape { Sphere, Hemisphere, Cone, Box };

// Where particles start and which way they fly, in the system's own space (scaled by
// its transform). Sphere and hemisphere: inside the radius, outwards (the hemisphere
// towards +z). Cone: on a disc of `radius` at the origin, along +z spread by up to
// `angle` degrees towards the rim. Box: inside `boxSize`, along +z. Disabled: from the
// centre along +z.
struct ShapeModule {
  bool enabled = true;
  ParticleShape shape = ParticleShape::Cone;
  float radius = 1;
  float angle = 25;
  Vector3 boxSize = Vector3::one();
};

// Size times a multiplier that runs linearly from `start` to `end` over each life.
struct SizeOverLifetimeModule {
  bool enabled = false;
  float start = 1, end = 1;
};

// Colour times a tint that runs linearly from `start` to `end` over each life (an end
// tint of (1, 1, 1, 0) fades particles out).
struct ColorOverLifetimeModule {
  bool enabled = false;
  Color start = Color::white(), end = Color::white();
};

// How an attractor pulls: each particle's velocity turns towards it by `strength`
// units per second per second until it flies at `speed`; gravity stops acting on it.
// A particle within `arrivalDistance` (or that would pass it in this step) has arrived.
struct AttractionModule {
  float strength = 40;
  float speed = 15;
  float arrivalDistance = 0.1f;
};

// One live particle, in world space.
struct Particle {
  Vector3 position{};
  Vector3 velocity{};
  Color startColor{};
  Color color{};  // this frame's, after the colour over lifetime
  float startSize = 1;
  float size = 1;  // this frame's, after the size over lifetime
  float startLifetime = 1;
  float remainingLifetime = 1;
  bool attracted = false;  // pulled by the attractor in the last step
};

}  // namespace engine
