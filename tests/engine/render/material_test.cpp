/*
 * Checks that a material keeps values by type and by name or id, raises its version on a write,
 * copies independently, and compares its kind by shader and textures alone.
 */
#include "engine/render/material.h"

#include <gtest/gtest.h>

#include "engine/render/shader.h"

namespace {

using engine::Color;
using engine::Material;
using engine::Shader;

TEST(Shader, PropertyIdsAreFixedAndDistinct) {
  // Fixed values: a backend computes them from uniform names in another process.
  struct Case {
    const char* name;
    int id;
  };
  for (Case c : {Case{"_Color", 356840113}, Case{"_Arc1", -370954383}, Case{"_MainTex", 581707668}})
    EXPECT_EQ(Shader::PropertyToID(c.name), c.id) << c.name;
  EXPECT_NE(Shader::PropertyToID("_Color1"), Shader::PropertyToID("_Color2"));
}

TEST(Material, PropertiesAreTypedAndReadByNameOrId) {
  Material m("ring");
  m.SetFloat("_Arc1", 120);
  // Written by id and read by name below, and the other way round for "_Arc1": both ways must
  // reach the same entry.
  m.SetColor(Shader::PropertyToID("_Color"), Color::red());
  EXPECT_FLOAT_EQ(m.GetFloat(Shader::PropertyToID("_Arc1")), 120);
  EXPECT_EQ(m.GetColor("_Color"), Color::red());
  EXPECT_FLOAT_EQ(m.GetFloat("_Color"), 0) << "a colour is not a float of the same name";
  EXPECT_EQ(m.GetColor("_Missing"), Color::clear());
  EXPECT_FALSE(m.HasProperty("_Missing"));

  uint64_t before = m.Version();
  m.SetFloat("_Arc1", 240);
  // Only growth is checked, so the size of the step is free to change.
  EXPECT_GT(m.Version(), before);
  EXPECT_FLOAT_EQ(m.GetFloat("_Arc1"), 240);
  EXPECT_EQ(m.Properties().size(), 2u) << "a second write replaces the value";

  Material copy(m);
  copy.SetFloat("_Arc1", 0);
  EXPECT_FLOAT_EQ(m.GetFloat("_Arc1"), 240) << "a copy changes alone";
  EXPECT_EQ(copy.GetColor("_Color"), Color::red());
}

TEST(Material, KindIsShaderAndTextures) {
  auto wood = std::make_shared<engine::Texture2D>(2, 2);
  auto stone = std::make_shared<engine::Texture2D>(2, 2);
  Material a("lit"), b("lit");
  a.SetTexture("_MainTex", wood);
  b.SetTexture("_MainTex", wood);
  a.SetColor("_Color", Color::red());  // values do not matter: they go per instance
  EXPECT_TRUE(a.SameKind(b));
  // Equal kinds must hash alike for grouping by hash to work. Unequal kinds may still collide, so
  // the hashes are not compared below.
  EXPECT_EQ(a.KindHash(), b.KindHash());
  b.SetTexture("_MainTex", stone);
  EXPECT_FALSE(a.SameKind(b));
  // The first texture is put back so that the shader is the only difference left.
  b.SetTexture("_MainTex", wood);
  b.SetShader("unlit");
  EXPECT_FALSE(a.SameKind(b));
}

}  // namespace
