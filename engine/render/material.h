#pragma once
// A shader name and its named properties (floats, colours, vectors, textures).
// Materials are shared through std::shared_ptr: a change to a shared material shows on
// every renderer that uses it (colour themes rely on that). A renderer that needs its
// own values asks for its own instance (Renderer::GetMaterial).
//
// For instanced drawing a backend groups renderers whose materials are of one kind —
// the same shader and the same textures (SameKind) — and passes each member's floats,
// colours and vectors per instance.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector4.h"
#include "engine/render/content_version.h"
#include "engine/render/texture2d.h"

namespace engine {

class Renderer;

enum class MaterialPropertyType { Float, Color, Vector, Texture };

struct MaterialProperty {
  int id = 0;  // Shader::PropertyToID of its name
  MaterialPropertyType type = MaterialPropertyType::Float;
  Vector4 value;                       // a float in x, a colour as r, g, b, a, or a vector
  std::shared_ptr<Texture2D> texture;  // for textures
};

class Material {
 public:
  explicit Material(std::string shader = "unlit");
  // A copy starts with the same name, shader and values, and changes alone.
  Material(const Material& other);
  Material& operator=(const Material&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& ShaderName() const { return shader_; }
  // Shader::PropertyToID of the shader name: cheap to compare and sort by.
  int ShaderId() const { return shaderId_; }
  void SetShader(std::string shader);

  // Properties are typed: a float and a colour of the same name are two properties.
  // Reading one that was never set gives 0, transparent black, a zero vector or no texture.
  void SetFloat(std::string_view name, float v);
  void SetFloat(int id, float v);
  float GetFloat(std::string_view name) const;
  float GetFloat(int id) const;
  void SetColor(std::string_view name, Color c);
  void SetColor(int id, Color c);
  Color GetColor(std::string_view name) const;
  Color GetColor(int id) const;
  void SetVector(std::string_view name, Vector4 v);
  void SetVector(int id, Vector4 v);
  Vector4 GetVector(std::string_view name) const;
  Vector4 GetVector(int id) const;
  void SetTexture(std::string_view name, std::shared_ptr<Texture2D> t);
  void SetTexture(int id, std::shared_ptr<Texture2D> t);
  std::shared_ptr<Texture2D> GetTexture(std::string_view name) const;
  std::shared_ptr<Texture2D> GetTexture(int id) const;
  bool HasProperty(std::string_view name) const;
  bool HasProperty(int id) const;

  // Every value, in the order first set.
  const std::vector<MaterialProperty>& Properties() const { return properties_; }
  // The same shader and the same textures: one instanced draw can hold both.
  bool SameKind(const Material& other) const;
  // Equal for materials of one kind (the reverse need not hold): for grouping by hash.
  uint64_t KindHash() const { return kindHash_; }

  // Grows with every change, so a backend can keep packed values until it moves; no
  // other material, mesh or texture has the same (content_version.h).
  uint64_t Version() const { return version_; }

 private:
  friend class Renderer;

  const MaterialProperty* Find(int id, MaterialPropertyType type) const;
  void Set(int id, MaterialPropertyType type, Vector4 value);
  void UpdateKindHash();
  void Changed();

  std::string name_;
  std::string shader_;
  int shaderId_ = 0;
  std::vector<MaterialProperty> properties_;
  uint64_t kindHash_ = 0;
  uint64_t version_ = NextContentVersion();
  // The renderer whose own instance this is (Renderer::GetMaterial): told of every change.
  Renderer* owner_ = nullptr;
};

}  // namespace engine
