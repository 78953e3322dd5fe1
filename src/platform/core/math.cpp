/*
 * Scalar, vector and rotation helpers that keep no state, followed by a keyed curve evaluated in
 * cubic Hermite segments. The helpers build on one another: angle differences go through Repeat,
 * and RotateTowards measures with Angle before it interpolates. EulerToQuat and QuatToEuler depend
 * on the same axis order, so neither can change alone. The curve sorts its keys when given a list
 * or a new key, and Evaluate still checks their order.
 */
#include "platform/core/math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace sh {
namespace math {

namespace {
constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

// fmod keeps the sign of its input, so -30 stays -30 and the add turns it into 330.
float Wrap360(float degrees) {
  float r = std::fmod(degrees, 360.f);
  if (r < 0.f) r += 360.f;
  // fmod of a tiny negative can land exactly on 360 after the add.
  return r >= 360.f ? 0.f : r;
}
}  // namespace

float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
float Clamp01(float value) { return Clamp(value, 0.f, 1.f); }
int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Works for a falling range too: from 10 to 0, the value 8 gives -2 / -10 = 0.2. Equal ends return
// 0 instead of dividing by zero.
float InverseLerp(float a, float b, float value) { return a != b ? Clamp01((value - a) / (b - a)) : 0.f; }
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * Clamp01(t); }
Color Lerp(const Color& a, const Color& b, float t) { return a + (b - a) * Clamp01(t); }

// Returning the target itself once it is within reach prevents overshooting it.
float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance) {
  glm::vec3 to = target - current;
  float distance = glm::length(to);
  if (distance <= maxDistance || distance == 0.f) return target;
  return current + to / distance * maxDistance;
}

// The tolerance grows with the larger magnitude, about 0.001 at 1000. The tiny fixed floor lets
// two zeros pass the strict comparison.
bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-37f * 8.f);
}

// floor rounds down, so negative input wraps upward: -30 with length 360 gives 330. The clamp
// absorbs rounding at both ends; length must not be zero.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.f, length); }

// Folds a period of twice the length: 7 with length 5 gives 5 - |7 - 5| = 3.
float PingPong(float t, float length) {
  t = Repeat(t, length * 2.f);
  return length - std::fabs(t - length);
}

float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.f * t * t * t + 3.f * t * t;
  return to * t + from * (1.f - t);
}

// From 350 to 10, the raw -340 wraps to 20; from 10 to 350, the raw 340 becomes -20.
float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.f);
  if (delta > 180.f) delta -= 360.f;
  return delta;
}

// The result is not wrapped: halfway from 350 to 10 is 360, not 0.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float RoundHalfToEven(float value) { return std::nearbyint(value); }  // default rounding mode is to-even
int RoundToInt(float value) { return static_cast<int>(RoundHalfToEven(value)); }

glm::quat Nlerp(const glm::quat& a, const glm::quat& b, float t) {
  t = Clamp01(t);
  // q and -q are the same rotation, so a negative dot means that -b lies on the shorter arc.
  glm::quat target = glm::dot(a, b) < 0.f ? -b : b;
  glm::quat q = a * (1.f - t) + target * t;
  return glm::normalize(q);
}

glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t) { return glm::slerp(a, b, Clamp01(t)); }

// The absolute dot treats q and -q as equal, and the cap keeps acos in its domain. Rotations less
// than about 0.16 degrees apart read as 0, which makes RotateTowards snap to its target.
float Angle(const glm::quat& a, const glm::quat& b) {
  float d = std::min(std::fabs(glm::dot(a, b)), 1.f);
  return d > 1.f - kEpsilon ? 0.f : 2.f * std::acos(d) * kRadToDeg;
}

float Angle(const glm::vec3& from, const glm::vec3& to) {
  float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (denominator < 1e-15f) return 0.f;
  float d = Clamp(glm::dot(from, to) / denominator, -1.f, 1.f);
  return std::acos(d) * kRadToDeg;
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.f) return to;
  // With 90 degrees to go and a limit of 30, the fraction is 1/3; the cap at 1 stops at the
  // target.
  return glm::slerp(from, to, std::min(1.f, maxDegrees / angle));
}

glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
  return glm::angleAxis(degrees * kDegToRad, glm::normalize(axis));
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
  if (glm::length(forward) < kEpsilon) return glm::quat(1.f, 0.f, 0.f, 0.f);
  glm::vec3 f = glm::normalize(forward);
  // up x forward gives +X for +Y and +Z; swapping the operands would mirror the basis. The length
  // is near zero when the two are parallel.
  glm::vec3 r = glm::cross(up, f);
  if (glm::length(r) < kEpsilon) {
    // Looking straight along `up`: any right that is perpendicular will do.
    r = glm::cross(glm::abs(f.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), f);
  }
  r = glm::normalize(r);
  glm::vec3 u = glm::cross(f, r);
  glm::mat3 basis(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(basis));
}

// The rightmost factor acts first, giving Z, then X, then Y. QuatToEuler reads its matrix cells on
// that assumption.
glm::quat EulerToQuat(const glm::vec3& degrees) {
  glm::vec3 r = degrees * kDegToRad;
  glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

glm::vec3 QuatToEuler(const glm::quat& rotation) {
  // For R = Ry * Rx * Rz: R[2][1] (row 1, column 2) = -sin(x).
  glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  // glm is column-major: m[col][row].
  float sinX = Clamp(-m[2][1], -1.f, 1.f);
  float x = std::asin(sinX);
  float y;
  float z;
  // Both arguments of each atan2 below carry a factor cos(x), which fades to zero near 90 degrees
  // and leaves no usable direction. The limit is reached at about 89.2 degrees.
  if (std::fabs(sinX) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: Y and Z turn about the same axis; put it all in Y.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.f;
  }
  return {Wrap360(x * kRadToDeg), Wrap360(y * kRadToDeg), Wrap360(z * kRadToDeg)};
}

// Scaling the rotation's columns applies scale first, then rotation, then translation. The
// rotation is used as given, so it must be unit length.
glm::mat4 TRS(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
  glm::mat4 m = glm::mat4_cast(rotation);
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = glm::vec4(position, 1.f);
  return m;
}

Ray ScreenPointToRay(const glm::vec3& position, const glm::quat& rotation, float verticalFov,
                     glm::vec2 viewportPixels, glm::vec2 pixel) {
  const float width = std::max(viewportPixels.x, 1.f);
  const float height = std::max(viewportPixels.y, 1.f);
  const float halfHeight = std::tan(glm::radians(verticalFov) * 0.5f);
  // Maps pixels to -1..1 with y flipped to point up. In an 800x600 window with a 90 degree field
  // of view, the top-right corner (800, 0) gives (1, 1) and a local direction of (1.33, 1, 1).
  const float ndcX = pixel.x / width * 2.f - 1.f;
  const float ndcY = 1.f - pixel.y / height * 2.f;
  const glm::vec3 local(ndcX * halfHeight * (width / height), ndcY * halfHeight, 1.f);
  return Ray{position, glm::normalize(rotation * local)};
}

}  // namespace math

SH_DESCRIBE(Keyframe) {
  d.Field("time", &Keyframe::time);
  d.Field("value", &Keyframe::value);
  d.Field("inTangent", &Keyframe::inTangent);
  d.Field("outTangent", &Keyframe::outTangent);
}

SH_DESCRIBE(AnimationCurve) { d.Field("keys", &AnimationCurve::keys_); }

AnimationCurve::AnimationCurve() : keys_{{0.f, 0.f, 0.f, 0.f}, {1.f, 1.f, 0.f, 0.f}} {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) { SortKeys(); }

// Giving both inner tangents the segment's own slope makes the cubic an exact straight line. Equal
// times use slope 0 to avoid dividing by zero.
AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.f;
  return AnimationCurve({{t0, v0, 0.f, slope}, {t1, v1, slope, 0.f}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve({{t0, value, 0.f, 0.f}, {t1, value, 0.f, 0.f}});
}

void AnimationCurve::AddKey(Keyframe key) {
  keys_.push_back(key);
  SortKeys();
}

// The stable sort keeps keys with equal times in the order they were added.
void AnimationCurve::SortKeys() {
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.f;
  // Keys read from data come in the author's order; evaluate them in time order.
  auto byTime = [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; };
  if (std::is_sorted(keys_.begin(), keys_.end(), byTime)) return EvaluateSorted(keys_, time);
  std::vector<Keyframe> sorted = keys_;
  std::stable_sort(sorted.begin(), sorted.end(), byTime);
  return EvaluateSorted(sorted, time);
}

float AnimationCurve::EvaluateSorted(const std::vector<Keyframe>& keys, float time) {
  if (!(time > keys.front().time)) return keys.front().value;  // NaN lands here too
  if (time >= keys.back().time) return keys.back().value;
  // The two early returns guarantee a key on each side of time, so next is neither the first key
  // nor the end.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& k1 = *next;
  const Keyframe& k0 = *(next - 1);
  float dt = k1.time - k0.time;
  if (dt <= 0.f) return k1.value;
  // s runs from 0 to 1 over the segment, so slopes per unit of time are multiplied by dt. On a
  // line from (0, 0) to (2, 10), time 0.5 gives s = 0.25 and 1.5625 + 1.40625 - 0.46875 = 2.5.
  float s = (time - k0.time) / dt;
  float s2 = s * s;
  float s3 = s2 * s;
  float h00 = 2.f * s3 - 3.f * s2 + 1.f;
  float h10 = s3 - 2.f * s2 + s;
  float h01 = -2.f * s3 + 3.f * s2;
  float h11 = s3 - s2;
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace sh
