/*
 * Keeps a material's typed properties in one flat list, searched linearly by id and type. The
 * setters and getters that take a name turn it into an id with Shader::PropertyToID and call the
 * id form. Each setter goes through Changed, which takes a new content version and tells the
 * owning renderer, if there is one. The kind hash covers the shader and the textures, so it is
 * recomputed when one of those is set, while floats, colours and vectors leave it alone.
 */
#include "engine/render/material.h"

#include "engine/render/renderer.h"
#include "engine/render/shader.h"

namespace engine {

// shader_ is declared before shaderId_, so the id is taken from the name already moved in.
Material::Material(std::string shader) : shader_(std::move(shader)), shaderId_(Shader::PropertyToID(shader_)) {
  UpdateKindHash();
}

// version_ and owner_ are left out on purpose of the list: the copy draws a version of its own and
// reports to no renderer.
Material::Material(const Material& other)
    : name_(other.name_),
      shader_(other.shader_),
      shaderId_(other.shaderId_),
      properties_(other.properties_),
      kindHash_(other.kindHash_) {}

void Material::SetShader(std::string shader) {
  shader_ = std::move(shader);
  shaderId_ = Shader::PropertyToID(shader_);
  UpdateKindHash();
  Changed();
}

void Material::Changed() {
  version_ = NextContentVersion();
  if (owner_) owner_->NoteDrawChanged();
}

// Hashes the texture pointer, not the image, so two equal images in separate objects count as
// different. Id and pointer are joined before mixing, so swapping two textures between two slots
// normally changes the sum.
void Material::UpdateKindHash() {
  auto mix = [](uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    return x;
  };
  uint64_t h = mix(static_cast<uint32_t>(shaderId_));
  // Summed, so the order the textures were set in does not matter.
  for (const MaterialProperty& p : properties_)
    if (p.type == MaterialPropertyType::Texture)
      h += mix(static_cast<uint32_t>(p.id) ^ reinterpret_cast<uintptr_t>(p.texture.get()));
  kindHash_ = h;
}

const MaterialProperty* Material::Find(int id, MaterialPropertyType type) const {
  for (const MaterialProperty& p : properties_)
    if (p.id == id && p.type == type) return &p;
  return nullptr;
}

void Material::Set(int id, MaterialPropertyType type, Vector4 value) {
  Changed();
  for (MaterialProperty& p : properties_)
    if (p.id == id && p.type == type) {
      p.value = value;
      return;
    }
  // A new property goes to the end and an existing one keeps its place, so each id and type pair
  // occurs once.
  properties_.push_back({id, type, value, nullptr});
}

void Material::SetFloat(std::string_view name, float v) { SetFloat(Shader::PropertyToID(name), v); }
void Material::SetFloat(int id, float v) { Set(id, MaterialPropertyType::Float, {v, 0, 0, 0}); }
float Material::GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
float Material::GetFloat(int id) const {
  const MaterialProperty* p = Find(id, MaterialPropertyType::Float);
  return p ? p->value.x : 0.0f;
}

void Material::SetColor(std::string_view name, Color c) { SetColor(Shader::PropertyToID(name), c); }
void Material::SetColor(int id, Color c) { Set(id, MaterialPropertyType::Color, {c.r, c.g, c.b, c.a}); }
Color Material::GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
Color Material::GetColor(int id) const {
  const MaterialProperty* p = Find(id, MaterialPropertyType::Color);
  return p ? Color(p->value.x, p->value.y, p->value.z, p->value.w) : Color::clear();
}

void Material::SetVector(std::string_view name, Vector4 v) { SetVector(Shader::PropertyToID(name), v); }
void Material::SetVector(int id, Vector4 v) { Set(id, MaterialPropertyType::Vector, v); }
Vector4 Material::GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
Vector4 Material::GetVector(int id) const {
  const MaterialProperty* p = Find(id, MaterialPropertyType::Vector);
  return p ? p->value : Vector4();
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture2D> t) {
  SetTexture(Shader::PropertyToID(name), std::move(t));
}
// The hash is recomputed after the texture is stored, on both paths, since it reads the list. A
// null texture is kept as a property: HasProperty still finds it and SameKind still counts it.
void Material::SetTexture(int id, std::shared_ptr<Texture2D> t) {
  Changed();
  for (MaterialProperty& p : properties_)
    if (p.id == id && p.type == MaterialPropertyType::Texture) {
      p.texture = std::move(t);
      UpdateKindHash();
      return;
    }
  properties_.push_back({id, MaterialPropertyType::Texture, {}, std::move(t)});
  UpdateKindHash();
}
std::shared_ptr<Texture2D> Material::GetTexture(std::string_view name) const {
  return GetTexture(Shader::PropertyToID(name));
}
std::shared_ptr<Texture2D> Material::GetTexture(int id) const {
  const MaterialProperty* p = Find(id, MaterialPropertyType::Texture);
  return p ? p->texture : nullptr;
}

bool Material::HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }
// Matches the id under any type, unlike the typed getters.
bool Material::HasProperty(int id) const {
  for (const MaterialProperty& p : properties_)
    if (p.id == id) return true;
  return false;
}

bool Material::SameKind(const Material& other) const {
  // The hash turns away most mismatches cheaply; equal hashes may still be a collision, so the
  // textures are compared one by one below.
  if (kindHash_ != other.kindHash_ || shader_ != other.shader_) return false;
  auto textures = [](const Material& m) {
    int n = 0;
    for (const MaterialProperty& p : m.properties_) n += p.type == MaterialPropertyType::Texture;
    return n;
  };
  // With equal counts, finding each of ours in the other is enough. Without this test, a material
  // with one texture would match another holding that texture and a second one.
  if (textures(*this) != textures(other)) return false;
  for (const MaterialProperty& p : properties_)
    if (p.type == MaterialPropertyType::Texture) {
      const MaterialProperty* o = other.Find(p.id, MaterialPropertyType::Texture);
      if (!o || o->texture != p.texture) return false;
    }
  return true;
}

}  // namespace engine
