/*
 * Describes how each built-in shader is drawn and which material properties go into its instance
 * slots. BuiltInKinds fills in the kinds and has Prepare turn the slots' property names into ids;
 * Pack then matches a material's properties against those bindings and writes the values out. Pack
 * relies on Prepare having run after the last change to the slots, or it writes fallbacks or stale
 * places.
 */
#include "engine/render/gl/internal/material_kinds.h"

#include "engine/render/gl/internal/shaders.h"
#include "engine/render/shader.h"

namespace engine::gl {

namespace {

InstanceSlot ColorSlot(const char* name, Vector4 fallback = {1, 1, 1, 1}) {
  InstanceSlot s;
  s.isColor = true;
  s.names = {name, nullptr, nullptr, nullptr};
  s.fallback = fallback;
  return s;
}

InstanceSlot FloatSlot(std::array<const char*, 4> names) {
  InstanceSlot s;
  s.isColor = false;
  s.names = names;
  s.fallback = {0, 0, 0, 0};
  return s;
}

}  // namespace

void MaterialKind::Prepare() {
  bindings.clear();
  for (int i = 0; i < SlotCount(); ++i) {
    const InstanceSlot& s = slots[static_cast<size_t>(i)];
    if (s.isColor) {
      // Component -1 marks a binding that fills the whole slot; floats carry 0 to 3 for the one
      // component they fill.
      bindings.push_back({Shader::PropertyToID(s.names[0]), MaterialPropertyType::Color, i, -1});
      continue;
    }
    for (int k = 0; k < 4; ++k)
      if (s.names[static_cast<size_t>(k)])
        bindings.push_back({Shader::PropertyToID(s.names[static_cast<size_t>(k)]), MaterialPropertyType::Float, i, k});
  }
}

void MaterialKind::Pack(const Material* material, Vector4* out) const {
  // Fallbacks go in first, so a property the material lacks, or no material at all, leaves a
  // defined value. The caller's array needs room for SlotCount() vectors.
  for (int i = 0; i < SlotCount(); ++i) out[i] = slots[static_cast<size_t>(i)].fallback;
  if (!material) return;
  for (const MaterialProperty& p : material->Properties()) {
    for (const Binding& b : bindings) {
      // The type must match as well as the id: a float stored under a colour's name is passed over
      // and the fallback stays.
      if (b.id != p.id || b.type != p.type) continue;
      if (b.component < 0)
        out[b.slot] = p.value;
      else
        out[b.slot][b.component] = p.value.x;
    }
  }
}

std::vector<MaterialKind> BuiltInKinds() {
  std::vector<MaterialKind> kinds;
  auto add = [&](MaterialKind k) {
    k.Prepare();
    kinds.push_back(std::move(k));
  };
  // Stays first in the list, since InstanceBatcher draws unknown shaders with kind 0.
  MaterialKind lit;
  lit.shader = "lit";
  lit.fragment = shaders::kLitFragment;
  lit.slots = {ColorSlot("_Color")};
  add(lit);

  MaterialKind unlit = lit;
  unlit.shader = "unlit";
  unlit.fragment = shaders::kUnlitFragment;
  add(unlit);

  MaterialKind sky;
  sky.shader = "sky";
  sky.fragment = shaders::kSkyMeshFragment;
  sky.slots = {ColorSlot("_Color0"), ColorSlot("_Color2")};
  sky.cullBackFaces = false;
  add(sky);

  MaterialKind water;
  water.shader = "water";
  water.fragment = shaders::kWaterFragment;
  water.slots = {ColorSlot("_Color1"), ColorSlot("_Color2")};
  add(water);

  MaterialKind sprite;
  sprite.shader = "sprite";
  sprite.fragment = shaders::kSpriteFragment;
  sprite.slots = {ColorSlot("_Color")};
  sprite.alwaysBlended = true;
  sprite.cullBackFaces = false;
  sprite.tintBySpriteColor = true;
  add(sprite);

  // Copies the sprite's blending, culling and tint, then replaces the slots: _Arc1 lands in x and
  // _Angle in y of the second one.
  MaterialKind ring = sprite;
  ring.shader = "ring";
  ring.fragment = shaders::kRingFragment;
  ring.slots = {ColorSlot("_Color"), FloatSlot({"_Arc1", "_Angle", nullptr, nullptr})};
  add(ring);

  MaterialKind territory;
  territory.shader = "territory";
  territory.fragment = shaders::kTerritoryFragment;
  // Three slots are the most an instance has room for, here 16 + 12 = 28 floats. The batcher
  // judges translucency by the first slot's alpha, so the 0.5 fallback counts as translucent.
  territory.slots = {ColorSlot("_ForegroundColor", {1, 1, 1, 0.5f}), ColorSlot("_BackgroundColor", {1, 1, 1, 0.9f}),
                     FloatSlot({"_BackgroundCutoff", "_ForegroundCutoff", nullptr, nullptr})};
  territory.alwaysBlended = true;
  territory.cullBackFaces = false;
  add(territory);
  return kinds;
}

}  // namespace engine::gl
