#pragma once
// Column-major 4x4 matrix: m[column][row], the layout GL takes as is.
#include "engine/math/quaternion.h"
#include "engine/math/vector4.h"

namespace engine {

struct Matrix4x4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  static Matrix4x4 identity() { return {}; }
  static Matrix4x4 Translate(Vector3 t);
  static Matrix4x4 Rotate(Quaternion q);
  static Matrix4x4 Scale(Vector3 s);
  static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
  // Perspective projection of a left-handed view (looking along +z) into GL clip space.
  static Matrix4x4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

  float Get(int row, int col) const { return m[col][row]; }
  void Set(int row, int col, float v) { m[col][row] = v; }

  Matrix4x4 inverse() const;
  Matrix4x4 transpose() const;

  Vector3 MultiplyPoint(Vector3 p) const;      // with the projective divide
  Vector3 MultiplyPoint3x4(Vector3 p) const;   // affine
  Vector3 MultiplyVector(Vector3 v) const;     // no translation
  Vector4 operator*(Vector4 v) const;
  Matrix4x4 operator*(const Matrix4x4& o) const;
};

}  // namespace engine
