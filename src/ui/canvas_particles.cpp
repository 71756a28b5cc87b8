/*
 * Mirrors particles into pooled images once a frame. LateUpdate first grows the pool to the
 * particle count, then gives particle i to image i and hides the images left over.
 */
#include "ui/canvas_particles.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace haulhold {

void CanvasParticles::LateUpdate() {
  const int count = particles ? particles->ParticleCount() : 0;
  engine::Canvas* canvas = engine::Canvas::Of(gameObject());
  const float scale = canvas ? canvas->ScaleFactor() : 1;
  // The pool never shrinks: after 10 particles, a frame with 4 leaves 6 images inactive for reuse.
  while (static_cast<int>(pool_.size()) < count) {
    engine::GameObject& o = scene().CreateObject("Particle", &transform());
    auto& rect = o.AddComponent<engine::RectTransform>();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    auto& image = o.AddComponent<engine::Image>();
    image.sprite = sprite;
    // Otherwise a flying picture could take clicks meant for the buttons beneath it.
    image.raycastTarget = false;
    pool_.emplace_back(&image);
  }
  for (int i = 0; i < static_cast<int>(pool_.size()); ++i) {
    engine::Image* image = pool_[static_cast<size_t>(i)].Get();
    if (!image) continue;
    const bool show = i < count;
    if (image->gameObject().ActiveSelf() != show) image->gameObject().SetActive(show);
    if (!show) continue;
    const engine::Particle& p = particles->Particles()[static_cast<size_t>(i)];
    engine::RectTransform& rect = image->rectTransform();
    // Sizes are in canvas units, which the canvas scales up again: 60 pixels at scale 2 becomes
    // 30.
    rect.SetSizeDelta({p.size / scale, p.size / scale});
    rect.transform().SetPosition({p.position.x, p.position.y, 0});
    image->color = p.color;
  }
  shown_ = count;
}

}  // namespace haulhold
