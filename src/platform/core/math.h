#pragma once
// Maths helpers on glm in the forms the game's design uses. Conventions: +X right, +Y up, +Z forward;
// Euler angles in degrees applied Z first, then X, then Y.

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/reflect/class_description.h"

namespace sh {

using Color = glm::vec4;

namespace math {

inline constexpr float kEpsilon = 1e-6f;

float Clamp(float value, float min, float max);
float Clamp01(float value);
int Clamp(int value, int min, int max);
// Linear interpolation with t clamped to [0, 1].
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float value);
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t);
Color Lerp(const Color& a, const Color& b, float t);
float MoveTowards(float current, float target, float maxDelta);
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance);
bool Approximately(float a, float b);
float Repeat(float t, float length);
float PingPong(float t, float length);
float SmoothStep(float from, float to, float t);
// The shortest signed difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);

// Rounds to the nearest integer; halves go to the even neighbour (2.5 -> 2, 3.5 -> 4).
float RoundHalfToEven(float value);
int RoundToInt(float value);

// Normalised linear interpolation of rotations along the shorter arc, t clamped to [0, 1].
glm::quat Nlerp(const glm::quat& a, const glm::quat& b, float t);
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
// The angle in degrees between two rotations.
float Angle(const glm::quat& a, const glm::quat& b);
float Angle(const glm::vec3& from, const glm::vec3& to);
glm::quat AngleAxis(float degrees, const glm::vec3& axis);
// The rotation whose forward is `forward` and whose up is as close to `up` as it can be.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0.f, 1.f, 0.f});

// Euler angles (degrees, Z-X-Y order) to a rotation and back; angles come back in [0, 360).
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& rotation);

glm::mat4 TRS(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale);

}  // namespace math

// A half-line in world space; `direction` is unit length.
struct Ray {
  glm::vec3 origin{0.f};
  glm::vec3 direction{0.f, 0.f, 1.f};
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

namespace math {

// The ray from a perspective camera at `position`/`rotation` (looking along its +Z) through a point
// in window pixels (origin at the window's top-left, y down). `verticalFov` is in degrees.
Ray ScreenPointToRay(const glm::vec3& position, const glm::quat& rotation, float verticalFov,
                     glm::vec2 viewportPixels, glm::vec2 pixel);

}  // namespace math

// One key of an AnimationCurve; tangents are slopes (value per unit of time).
struct Keyframe {
  SH_RECORD(Keyframe)
 public:
  float time = 0.f;
  float value = 0.f;
  float inTangent = 0.f;
  float outTangent = 0.f;
};

// A curve through keys with cubic Hermite segments; clamped to the first and last key outside them.
class AnimationCurve {
  SH_RECORD(AnimationCurve)
 public:
  // The default curve rises from (0, 0) to (1, 1) with flat tangents (an ease in and out).
  AnimationCurve();
  explicit AnimationCurve(std::vector<Keyframe> keys);
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);

  float Evaluate(float time) const;
  const std::vector<Keyframe>& keys() const { return keys_; }
  void AddKey(Keyframe key);

 private:
  void SortKeys();
  static float EvaluateSorted(const std::vector<Keyframe>& keys, float time);
  std::vector<Keyframe> keys_;
};

}  // namespace sh
