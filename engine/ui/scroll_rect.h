#pragma once
// A scroll view: content larger than its viewport, moved by dragging (its own drags, or
// drags passed on by buttons inside it), gliding on after a release when inertia is on.
// Clamped movement keeps the content covering the view (content smaller than the view
// sits at the view's top or left); unrestricted lets it go anywhere. Positions and
// velocities are in the viewport's local space.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector2.h"
#include "engine/ui/event_handlers.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  enum class MovementType { Unrestricted, Clamped };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // none: this object's own rectangle
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Clamped;
  bool inertia = true;
  // The share of its speed a glide keeps after one second.
  float decelerationRate = 0.135f;

  RectTransform& viewRect() const;

  // 0 with the content's bottom at the view's bottom, 1 with its top at the view's top;
  // beyond 0..1 when the content is scrolled past an end. Setting moves the content.
  float VerticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float value);
  // 0 with the content's left edge at the view's, 1 with its right edge at the view's.
  float HorizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float value);

  Vector2 Velocity() const { return velocity_; }
  void SetVelocity(Vector2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  bool IsDragging() const { return dragging_; }

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;

  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  struct Bounds {
    Vector2 min, max;
  };
  Bounds ViewBounds() const;
  Bounds ContentBounds() const;
  float NormalizedPosition(int axis) const;
  void SetNormalizedPosition(int axis, float value);
  // How far the content, moved by `delta`, must go back to cover the view (clamped only).
  Vector2 CalculateOffset(Vector2 delta) const;
  // Moves the content by `delta` of view space, on the axes that scroll.
  void MoveContent(Vector2 delta);
  void Shift(Vector2 delta);

  Vector2 pointerStart_;
  Vector2 contentStart_;
  Vector2 velocity_;
  Vector2 previous_;
  bool dragging_ = false;
};

}  // namespace engine
