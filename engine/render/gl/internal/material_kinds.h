#pragma once
// How each named shader of the render model is drawn: its fragment stage, the material
// values passed per instance (up to three four-float slots), its blending and culling.
//
//   shader      per instance                                        pass
//   lit         _Color                                              opaque (blended when _Color.a < 1)
//   unlit       _Color                                              opaque (as lit)
//   sky         _Color0 (bottom), _Color2 (top)                     opaque, both faces
//   water       _Color1 (top of the screen), _Color2 (bottom)       opaque
//   sprite      _Color × the renderer's colour                      blended, both faces
//   ring        _Color × the renderer's colour; _Arc1, _Angle        blended, both faces
//   territory   _ForegroundColor, _BackgroundColor;                 blended, both faces
//               _BackgroundCutoff, _ForegroundCutoff
// Every mesh shader takes "_MainTex" (sprites: the sprite's texture); unknown shader
// names draw as "lit".
#include <array>
#include <string>
#include <vector>

#include "engine/math/vector4.h"
#include "engine/render/material.h"

namespace engine::gl {

struct InstanceSlot {
  // A colour slot reads names[0]; a float slot reads up to four floats into x, y, z, w.
  bool isColor = true;
  std::array<const char*, 4> names{};
  Vector4 fallback{1, 1, 1, 1};
};

struct MaterialKind {
  const char* shader = "lit";
  const char* fragment = nullptr;
  std::vector<InstanceSlot> slots;
  bool alwaysBlended = false;
  bool cullBackFaces = true;
  bool tintBySpriteColor = false;  // slot 0 times the sprite renderer's colour

  // Property ids of the slots, filled by Prepare: for each, slot and component.
  struct Binding {
    int id;
    MaterialPropertyType type;
    int slot;
    int component;  // -1: the whole colour
  };
  std::vector<Binding> bindings;
  void Prepare();

  int SlotCount() const { return static_cast<int>(slots.size()); }
  // The slots' values for `material` (none: the fallbacks), into out[0..SlotCount()).
  void Pack(const Material* material, Vector4* out) const;
};

// Every kind, "lit" first.
std::vector<MaterialKind> BuiltInKinds();

}  // namespace engine::gl
