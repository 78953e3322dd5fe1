#pragma once
// Walks a scripted player over the navigation mesh: finds the path's corners to a goal and turns
// them into a stick deflection and a heading to face, notices when the player makes no headway (a
// shut door, furniture) and asks for the door ahead to be used, tries again, and gives up in the end.

#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace sh {
class Random;
class Runtime;
}  // namespace sh

namespace bot {

struct BotView;

struct Steering {
  glm::vec2 stick{0.f};           // x right, y forward
  std::optional<float> faceYaw;   // degrees
  bool useAhead = false;          // no headway: use what is in front (a door)
};

class BotNavigator {
 public:
  explicit BotNavigator(sh::Runtime& runtime) : runtime_(runtime) {}

  // A new goal; the path is found at the next Update. A goal within `within` metres counts as reached.
  void GoTo(const glm::vec3& goal, float within = 0.6f);
  void Stop();
  bool Arrived() const { return arrived_; }
  bool GaveUp() const { return gaveUp_; }
  const std::optional<glm::vec3>& Goal() const { return goal_; }
  // Metres walked so far.
  float Walked() const { return walked_; }

  // `errs` shakes the hand on the stick.
  Steering Update(const BotView& view, float dt, sh::Random& random, float errs);

  // The nearest point on the mesh to `point`, or the point itself when there is no mesh near.
  glm::vec3 OnMesh(const glm::vec3& point) const;
  // Length of the walk there (a large number when there is no way).
  float PathLength(const glm::vec3& from, const glm::vec3& to) const;

 private:
  void Plan(const glm::vec3& from);
  std::vector<glm::vec3> Route(const glm::vec3& from, const glm::vec3& to) const;

  sh::Runtime& runtime_;
  std::optional<glm::vec3> goal_;
  float within_ = 0.6f;
  std::vector<glm::vec3> corners_;
  std::size_t next_ = 0;
  bool arrived_ = false;
  bool gaveUp_ = false;
  bool planned_ = false;
  // Headway: where the player stood when the last check began.
  glm::vec3 checkFrom_{0.f};
  float checkTime_ = 0.f;
  float walkTime_ = 0.f;
  int stuck_ = 0;
  float wiggle_ = 0.f;
  float wiggleSide_ = 1.f;
  float walked_ = 0.f;
  std::optional<glm::vec3> last_;
};

// Degrees in -180..180.
float SignedDegrees(float degrees);
// The heading (degrees, 0 along +Z, right positive) from `from` to `to` on the ground.
float HeadingTo(const glm::vec3& from, const glm::vec3& to);

}  // namespace bot
