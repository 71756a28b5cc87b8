/*
 * Lays children out along a main axis and a cross axis picked by vertical_, so columns and rows
 * share one piece of code. Enabling marks the group dirty and registers it with the UiModule;
 * ApplyLayout then measures the children and writes their places through their RectTransforms.
 * Those writes come back as SetDirty calls, which are ignored while applying_ is set.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_module.h"

namespace engine {

void LayoutGroup::Awake() { RectTransform::Of(gameObject()); }

void LayoutGroup::OnEnable() {
  dirty_ = true;
  scene().Module<UiModule>().AddGroup(*this);
}

void LayoutGroup::OnDisable() {
  // The module may already be missing here, so it is looked up and tested.
  if (auto* m = scene().FindModule<UiModule>()) m->RemoveGroup(*this);
}

std::vector<RectTransform*> LayoutGroup::LaidOutChildren() const {
  std::vector<RectTransform*> out;
  for (Transform* child : transform().Children()) {
    if (!child->gameObject().ActiveSelf()) continue;
    if (auto* r = child->gameObject().GetComponent<RectTransform>()) out.push_back(r);
  }
  return out;
}

void LayoutGroup::ApplyLayout() {
  // Done in a destructor so that the flags and the applied settings are also brought up to date
  // when Arrange returns early or throws.
  struct Applying {
    LayoutGroup& g;
    explicit Applying(LayoutGroup& group) : g(group) { g.applying_ = true; }
    ~Applying() {
      g.applying_ = false;
      g.dirty_ = false;
      g.applied_ = g.Current();
    }
  } applying(*this);
  Arrange();
}

void LayoutGroup::Arrange() {
  std::vector<RectTransform*> kids = LaidOutChildren();
  if (kids.empty()) return;
  Rect r = RectTransform::Of(gameObject()).Rect();
  float innerW = r.width - padding.left - padding.right;
  float innerH = r.height - padding.top - padding.bottom;
  float innerMain = vertical_ ? innerH : innerW;
  float innerCross = vertical_ ? innerW : innerH;
  bool controlMain = vertical_ ? childControlHeight : childControlWidth;
  bool controlCross = vertical_ ? childControlWidth : childControlHeight;
  float n = static_cast<float>(kids.size());
  // Three children in 320 with spacing 10 get (320 - 20) / 3 = 100 each; zero when the gaps alone
  // use up the room.
  float share = std::max(0.0f, (innerMain - spacing * (n - 1)) / n);

  struct Size {
    float main, cross;
  };
  std::vector<Size> sizes;
  float total = spacing * (n - 1);
  for (RectTransform* k : kids) {
    Rect kr = k->Rect();
    Size s{vertical_ ? kr.height : kr.width, vertical_ ? kr.width : kr.height};
    if (controlMain) s.main = share;
    if (controlCross) s.cross = innerCross;
    total += s.main;
    sizes.push_back(s);
  }

  float alongMain = vertical_ ? VerticalFraction(childAlignment) : HorizontalFraction(childAlignment);
  float alongCross = vertical_ ? HorizontalFraction(childAlignment) : VerticalFraction(childAlignment);
  // With 300 of room, a total of 200 and a fraction of 0.5, the block starts 50 after the padding.
  // A total above the room makes this term negative, and the block overflows.
  float pos = (vertical_ ? padding.top : padding.left) + (innerMain - total) * alongMain;
  using Edge = RectTransform::Edge;
  for (size_t i = 0; i < kids.size(); ++i) {
    const Size& s = sizes[i];
    float inset = (vertical_ ? padding.left : padding.top) + (innerCross - s.cross) * alongCross;
    kids[i]->SetInsetAndSizeFromParentEdge(vertical_ ? Edge::Left : Edge::Top, inset, s.cross);
    kids[i]->SetInsetAndSizeFromParentEdge(vertical_ ? Edge::Top : Edge::Left, pos, s.main);
    pos += s.main + spacing;
  }
}

// Sizes add up along the group and the largest counts across it: a column of heights 20 and 30
// with spacing 5 needs 55 plus padding. Without children only the padding is left.
Vector2 LayoutGroup::PreferredSize() const {
  float main = 0, cross = 0;
  std::vector<RectTransform*> kids = LaidOutChildren();
  for (RectTransform* k : kids) {
    Rect kr = k->Rect();
    main += vertical_ ? kr.height : kr.width;
    cross = std::max(cross, vertical_ ? kr.width : kr.height);
  }
  if (!kids.empty()) main += spacing * static_cast<float>(kids.size() - 1);
  float w = padding.left + padding.right + (vertical_ ? cross : main);
  float h = padding.top + padding.bottom + (vertical_ ? main : cross);
  return {w, h};
}

}  // namespace engine
