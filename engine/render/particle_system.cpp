/*
 * Runs a particle system on the CPU. Simulate ages, moves and drops the live particles, then lets
 * Advance walk the cycle's clock and emit through EmitOver and EmitOne, and raises the arrival
 * events last. Two flags carry the state: emitting_ ends with the cycle or a stop, while playing_
 * lasts until the particles of a finished cycle are gone. The public calls act on the whole family
 * of systems below the object when asked to.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/math/mathf.h"
#include "engine/render/render_world.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
// Shorter cycles and repeats would only spin the loops below.
constexpr float kMinDuration = 0.05f;
constexpr float kMinRepeatInterval = 0.01f;
}  // namespace

// Only settings, attractor and material are copied; live particles, play state and the place in
// the render world's list are not.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other),
      main_(other.main_),
      emission_(other.emission_),
      shape_(other.shape_),
      sizeOverLifetime_(other.sizeOverLifetime_),
      colorOverLifetime_(other.colorOverLifetime_),
      attraction_(other.attraction_),
      attractor_(other.attractor_),
      material_(other.material_) {}

ParticleSystem::~ParticleSystem() {
  // listIndex_ is negative when the system is in no list, so there is nothing to take out.
  if (listIndex_ >= 0)
    if (RenderWorld* w = scene().FindModule<RenderWorld>()) w->Remove(*this);
}

void ParticleSystem::OnEnable() {
  scene().Module<RenderWorld>().Add(*this);
  if (main_.playOnAwake) PlayOne();
}

void ParticleSystem::OnDisable() { scene().Module<RenderWorld>().Remove(*this); }

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) const {
  if (!withChildren) return {const_cast<ParticleSystem*>(this)};
  return gameObject().GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Play(bool withChildren) {
  for (ParticleSystem* p : Family(withChildren))
    if (p->Enabled() && p->gameObject().ActiveInHierarchy()) p->PlayOne();
}

// Restarts the cycle but keeps the particles already flying. A negative delay counts as none.
void ParticleSystem::PlayOne() {
  StartCycle();
  delayLeft_ = std::max(0.0f, main_.startDelay.Draw(scene().cosmeticRandom()));
  playing_ = true;
  emitting_ = true;
}

void ParticleSystem::StartCycle() {
  time_ = 0;
  rateCarry_ = 0;
  burstCycles_.assign(emission_.bursts.size(), 0);
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
  for (ParticleSystem* p : Family(withChildren)) p->StopOne(behavior);
}

// Simulate does not ask for playing_, so particles left here live out their lives, and IsAlive
// stays true until the last is gone.
void ParticleSystem::StopOne(StopBehavior behavior) {
  playing_ = false;
  emitting_ = false;
  if (behavior == StopBehavior::StopEmittingAndClear) particles_.clear();
}

void ParticleSystem::Clear(bool withChildren) {
  for (ParticleSystem* p : Family(withChildren)) p->particles_.clear();
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  for (ParticleSystem* p : Family(withChildren))
    if (p->playing_ || !p->particles_.empty()) return true;
  return false;
}

// Works on a stopped system too; maxParticles still limits it.
void ParticleSystem::Emit(int count) {
  Random& random = scene().cosmeticRandom();
  for (int i = 0; i < count; ++i) EmitOne(random);
}

void ParticleSystem::SetAttractor(Transform* attractor) {
  attractor_ = attractor ? &attractor->gameObject() : nullptr;
}

Transform* ParticleSystem::Attractor() const {
  GameObject* o = attractor_.Get();
  return o ? &o->transform() : nullptr;
}

// ---------------------------------------------------------------- simulation

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  Random& random = scene().cosmeticRandom();

  GameObject* attractor = attractor_.Get();
  bool pulling = attractor && attractor->ActiveInHierarchy();
  Vector3 target = pulling ? attractor->transform().Position() : Vector3();
  Vector3 gravity = Vector3::down() * (kGravity * main_.gravityModifier);
  int arrived = 0;

  // Survivors are packed to the front in order. kept never passes i, so no unread particle is
  // overwritten: if the second of three dies, the third moves to slot 1 and the list shrinks to
  // two.
  size_t kept = 0;
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    p.remainingLifetime -= dt;
    if (p.remainingLifetime <= 0) continue;
    p.attracted = pulling;
    if (pulling) {
      Vector3 to = target - p.position;
      float distance = to.magnitude();
      if (distance <= attraction_.arrivalDistance) {
        ++arrived;
        continue;
      }
      // The test above leaves distance greater than arrivalDistance, so with that at zero or more
      // the division never meets zero. With strength 40 and a step of 0.02 s, velocity changes by
      // at most 0.8.
      p.velocity = Vector3::MoveTowards(p.velocity, to / distance * attraction_.speed, attraction_.strength * dt);
      // Arrived if this step's path passes within reach of the attractor.
      Vector3 step = p.velocity * dt;
      // Fraction of the step that comes nearest the target. With the target 1 ahead and a step of
      // 4, it is 4 / 16 = 0.25, so the path meets the target although its end lies 3 beyond. The
      // floor keeps a zero step from dividing by zero.
      float along = Mathf::Clamp01(Vector3::Dot(to, step) / std::max(step.sqrMagnitude(), 1e-12f));
      if ((to - step * along).magnitude() <= attraction_.arrivalDistance) {
        ++arrived;
        continue;
      }
    } else {
      p.velocity += gravity * dt;
    }
    p.position += p.velocity * dt;
    // Runs from 0 at birth to 1 at death: 4 s left of 5 gives 0.2.
    float age = 1.0f - p.remainingLifetime / p.startLifetime;
    p.size = p.startSize * (sizeOverLifetime_.enabled
                                ? Mathf::Lerp(sizeOverLifetime_.start, sizeOverLifetime_.end, age)
                                : 1.0f);
    p.color = colorOverLifetime_.enabled
                  ? p.startColor * Color::Lerp(colorOverLifetime_.start, colorOverLifetime_.end, age)
                  : p.startColor;
    particles_[kept++] = p;
  }
  particles_.resize(kept);

  // Emission follows the loop, so new particles stay where they started until the next call.
  if (emitting_) Advance(dt, random);
  // A cycle that does not loop is over once its last particle is gone.
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;

  // Raised last: a listener may play, clear or emit on this system.
  for (int i = 0; i < arrived; ++i) onParticleAttracted_.Raise();
}

void ParticleSystem::Advance(float dt, Random& random) {
  float left = dt;
  if (delayLeft_ > 0) {
    if (left <= delayLeft_) {
      delayLeft_ -= left;
      return;
    }
    // Only the time past the delay emits: a step of 0.1 with 0.04 of delay left emits over 0.06.
    left -= delayLeft_;
    delayLeft_ = 0;
  }
  float duration = std::max(main_.duration, kMinDuration);
  // One step may cross cycle ends. With duration 5, time_ at 4.9 and a step of 0.3, it emits over
  // the last 0.1, restarts, then emits over 0.2 of the next cycle.
  while (left > 0 && emitting_) {
    float toEnd = duration - time_;
    if (left < toEnd) {
      EmitOver(time_, time_ + left, left, random);
      time_ += left;
      return;
    }
    EmitOver(time_, duration, toEnd, random);
    left -= toEnd;
    if (main_.loop) {
      StartCycle();
    } else {
      time_ = duration;
      emitting_ = false;
    }
  }
}

// Emission for the part [from, to) of the cycle, `span` seconds long.
void ParticleSystem::EmitOver(float from, float to, float span, Random& random) {
  if (!emission_.enabled) return;
  // The fraction is carried between steps: at 10 per second, a span of 0.25 gives 2.5, so 2 now
  // and 0.5 kept; the next such span reaches 3.
  rateCarry_ += std::max(0.0f, emission_.rateOverTime) * span;
  int fromRate = static_cast<int>(rateCarry_);
  rateCarry_ -= static_cast<float>(fromRate);
  for (int i = 0; i < fromRate; ++i) EmitOne(random);

  // The bursts may have been edited since the cycle began.
  burstCycles_.resize(emission_.bursts.size(), 0);
  for (size_t i = 0; i < emission_.bursts.size(); ++i) {
    const Burst& b = emission_.bursts[i];
    float interval = std::max(b.repeatInterval, kMinRepeatInterval);
    int& fired = burstCycles_[i];
    // Times come from the count fired so far. A burst at 1 repeating every 0.5 has fired once when
    // the part [1.4, 1.6) comes: 1.5 fires and 2.0 waits. The minimum interval makes the time
    // grow, so an endless burst still reaches the break.
    while (b.cycleCount <= 0 || fired < b.cycleCount) {
      float at = b.time + static_cast<float>(fired) * interval;
      if (at >= to) break;
      ++fired;
      if (at < from) continue;  // its time passed before it was added
      // Swapped limits are put in order and negative ones become zero. Range leaves out its upper
      // end, hence hi + 1.
      int lo = std::max(0, std::min(b.minCount, b.maxCount));
      int hi = std::max(0, std::max(b.minCount, b.maxCount));
      int count = lo == hi ? lo : random.Range(lo, hi + 1);
      for (int k = 0; k < count; ++k) EmitOne(random);
    }
  }
}

void ParticleSystem::EmitOne(Random& random) {
  // At the limit the particle is dropped, not postponed.
  if (static_cast<int>(particles_.size()) >= main_.maxParticles) return;
  Vector3 position, direction = Vector3::forward();
  if (shape_.enabled) {
    switch (shape_.shape) {
      case ParticleShape::Sphere:
      case ParticleShape::Hemisphere: {
        position = random.InsideUnitSphere() * shape_.radius;
        // The exact centre has no outward direction, so a random one is taken.
        direction = position.sqrMagnitude() > 0 ? position.normalized() : random.OnUnitSphere();
        if (shape_.shape == ParticleShape::Hemisphere) {
          position.z = std::fabs(position.z);
          direction.z = std::fabs(direction.z);
        }
        break;
      }
      case ParticleShape::Cone: {
        Vector2 u = random.InsideUnitCircle();
        // The tilt grows with distance from the centre: with angle 25, halfway out leans 12.5
        // degrees and the centre flies straight.
        float spread = shape_.angle * Mathf::Deg2Rad * u.magnitude();
        Vector2 out = u.normalized();
        position = Vector3(u.x, u.y, 0) * shape_.radius;
        direction = {out.x * std::sin(spread), out.y * std::sin(spread), std::cos(spread)};
        break;
      }
      case ParticleShape::Box:
        position = {(random.Value() - 0.5f) * shape_.boxSize.x, (random.Value() - 0.5f) * shape_.boxSize.y,
                    (random.Value() - 0.5f) * shape_.boxSize.z};
        break;
    }
  }
  Particle p;
  // Converted to world space once, so moving the system later does not drag its particles along.
  p.position = transform().TransformPoint(position);
  p.velocity = transform().TransformDirection(direction) * main_.startSpeed.Draw(random);
  // Kept above zero because Simulate divides by it.
  p.startLifetime = std::max(main_.startLifetime.Draw(random), 1e-4f);
  p.remainingLifetime = p.startLifetime;
  p.startSize = main_.startSize.Draw(random);
  // The values for age 0, as the particle may be drawn before its first Simulate.
  p.size = p.startSize * (sizeOverLifetime_.enabled ? sizeOverLifetime_.start : 1.0f);
  p.startColor = main_.startColor.Draw(random);
  p.color = colorOverLifetime_.enabled ? p.startColor * colorOverLifetime_.start : p.startColor;
  particles_.push_back(p);
}

}  // namespace engine
