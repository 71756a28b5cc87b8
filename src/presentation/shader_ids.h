/*
 * Resolves the property names to numbers once at start-up, so that code setting material values
 * can pass an identifier instead of a string. The colours need no start-up work: they are
 * compile-time constants.
 */
#pragma once
// Shader property names of the game's materials as identifiers, and a fixed palette
// of named colours for materials and effects.
#include <array>

#include "engine/render/color32.h"
#include "engine/render/shader.h"

namespace haulhold {

// Being inline, each identifier exists once in the program however many files include the header.
// The names are plain strings that the compiler cannot check against the shaders.
struct ShaderIDs {
  static inline const int AlbedoMultTint = engine::Shader::PropertyToID("_AlbedoMultTint");
  static inline const int AlbedoAddTint = engine::Shader::PropertyToID("_AlbedoAddTint");
  static inline const int EmissionTint = engine::Shader::PropertyToID("_EmissionTint");
  static inline const int Color = engine::Shader::PropertyToID("_Color");
  static inline const int Color1 = engine::Shader::PropertyToID("_Color1");
  static inline const int Color2 = engine::Shader::PropertyToID("_Color2");
  static inline const int OffsetSpeed = engine::Shader::PropertyToID("_OffsetSpeed");
  static inline const int MainTex = engine::Shader::PropertyToID("_MainTex");
  static inline const int MainTexTiling = engine::Shader::PropertyToID("_MainTexTiling");
  static inline const int Transmission = engine::Shader::PropertyToID("_Transmission");
  static inline const int Fresnel = engine::Shader::PropertyToID("_Fresnel");
  static inline const int FresnelColor = engine::Shader::PropertyToID("_FresnelColor");
  static inline const int Interpolation = engine::Shader::PropertyToID("_Interpolation");
  // The property is "_EmissionColor", unlike the member's name; "_EmissionTint" above is a
  // separate one.
  static inline const int Emission = engine::Shader::PropertyToID("_EmissionColor");
  static inline const int ForgingAmount = engine::Shader::PropertyToID("_ForgingAmount");
};

// Channels are red, green, blue and alpha from 0 to 255; every colour here is fully opaque.
struct Colors {
  using C = engine::Color32;
  // This one and the dark ones below are left out of the palette, so a pick from it does not
  // return them.
  static constexpr C bg{46, 24, 67, 255};
  static constexpr C darkBlue{13, 37, 60, 255};
  static constexpr C darkCyan{0, 48, 50, 255};
  static constexpr C darkPink{60, 0, 67, 255};
  static constexpr C darkSand{51, 34, 37, 255};
  static constexpr C darkOrange{100, 57, 46, 255};
  static constexpr C darkDark{22, 0, 36, 255};
  // Half of darkDark in each channel: 22, 0, 36 become 11, 0, 18.
  static constexpr C darkDarker{11, 0, 18, 255};
  static constexpr C darkVilet{66, 20, 100, 255};
  static constexpr C darkIndigo{25, 13, 60, 255};
  static constexpr C darkRedLight{100, 45, 45, 255};
  static constexpr C darkRedPink{100, 26, 43, 255};
  // From here on the colours stand in the palette's order. A new one joins it only when it is
  // added to the array and the array's size is raised.
  static constexpr C blue{33, 150, 243, 255};
  static constexpr C indigo{85, 43, 200, 255};
  static constexpr C cyan{12, 255, 225, 255};
  static constexpr C pink{255, 33, 124, 255};
  static constexpr C sand{254, 214, 131, 255};
  static constexpr C orange{255, 147, 118, 255};
  static constexpr C violet{169, 97, 224, 255};
  // Differs from indigo in the red channel alone, 135 against 85.
  static constexpr C violetSaturated{135, 43, 200, 255};
  static constexpr C redLight{255, 118, 118, 255};
  static constexpr C redPink{235, 60, 100, 255};
  // The bright ones.
  static constexpr std::array<C, 10> palette{blue, indigo, cyan, pink, sand, orange, violet, violetSaturated, redLight,
                                             redPink};
};

}  // namespace haulhold
