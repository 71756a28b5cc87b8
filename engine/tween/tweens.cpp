#include "engine/tween/tweens.h"

#include <algorithm>

#include "engine/tween/tween_core.h"

namespace engine {

Tweens::Tweens(Scene& scene) : SceneModule(scene) {
  scene.AddStep(Phase::Tweens, [this] { Advance(); });
}

Tweens::~Tweens() = default;

void Tweens::Enlist(std::shared_ptr<detail::TweenCore> core) { pending_.push_back(std::move(core)); }

Tween Tweens::Add(std::shared_ptr<detail::Tweener> core, const Object* target, float duration) {
  core->duration = std::max(0.0, static_cast<double>(duration));
  if (target) {
    // Keyed as the object it stands for; it lives while the target itself does.
    core->target = TweenId::KeyObject(target);
    core->targetLife = target->Lifetime();
  }
  Tween handle(core);
  Enlist(std::move(core));
  return handle;
}

Tween Tweens::Punch(const Object* target, TweenGetter<Vector3> get, TweenSetter<Vector3> set, Vector3 punch,
                    float duration, int vibrato, float elasticity) {
  auto core = detail::MakePunch(std::move(get), std::move(set), punch, vibrato, elasticity);
  core->easing = Ease::Linear;
  return Add(std::move(core), target, duration);
}

Sequence Tweens::CreateSequence() {
  auto core = std::make_shared<detail::SequenceCore>();
  Sequence handle(core);
  Enlist(std::move(core));
  return handle;
}

void Tweens::Advance() {
  // Newcomers join in creation order; what was killed or nested before it began drops out.
  std::vector<std::shared_ptr<detail::TweenCore>> gone;
  if (!pending_.empty()) {
    std::vector<std::shared_ptr<detail::TweenCore>> joining = std::move(pending_);
    pending_.clear();
    for (auto& c : joining) {
      if (c->over || c->nested) {
        gone.push_back(std::move(c));
      } else {
        active_.push_back(std::move(c));
      }
    }
  }

  // Tweens created from here on wait in pending_, and kills only set flags, so the
  // list stays put while callbacks run.
  const Time& time = scene().time();
  const size_t count = active_.size();
  for (size_t i = 0; i < count; ++i) {
    detail::TweenCore* c = active_[i].get();
    if (c->over || c->nested) {
      compact_ = true;
      continue;
    }
    if (!c->KeysAlive()) {  // paused or not
      c->MarkOver();
      compact_ = true;
      continue;
    }
    if (c->paused) continue;
    c->Advance(c->realTime ? time.unscaledDeltaTime : time.deltaTime);
    if (c->over) compact_ = true;
  }

  if (compact_) {
    compact_ = false;
    size_t kept = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
      if (active_[i]->over || active_[i]->nested) {
        gone.push_back(std::move(active_[i]));
      } else {
        if (kept != i) active_[kept] = std::move(active_[i]);
        ++kept;
      }
    }
    active_.resize(kept);
  }
  // Freed last: a captured object's destructor may reach this module again.
  gone.clear();
}

int Tweens::Kill(const TweenId& idOrTarget, bool complete) {
  if (idOrTarget.IsNone()) return 0;
  // Gather first: completion callbacks may create and kill tweens.
  std::vector<std::shared_ptr<detail::TweenCore>> hits;
  for (const auto* list : {&active_, &pending_})
    for (const auto& c : *list)
      if (!c->over && !c->nested && c->Matches(idOrTarget)) hits.push_back(c);
  int killed = 0;
  for (const auto& c : hits) {
    if (c->over) continue;  // a completion before it killed this one too
    if (!c->KeysAlive()) {   // already dead with its object
      c->MarkOver();
      continue;
    }
    ++killed;
    if (complete) {
      c->Complete();
    } else {
      c->MarkOver();
    }
  }
  if (killed > 0) compact_ = true;
  return killed;
}

bool Tweens::IsTweening(const TweenId& idOrTarget) const {
  if (idOrTarget.IsNone()) return false;
  for (const auto* list : {&active_, &pending_})
    for (const auto& c : *list)
      if (!c->over && !c->nested && c->KeysAlive() && c->Matches(idOrTarget)) return true;
  return false;
}

int Tweens::ActiveCount() const {
  int n = 0;
  for (const auto* list : {&active_, &pending_})
    for (const auto& c : *list)
      if (!c->over && !c->nested) ++n;
  return n;
}

}  // namespace engine
