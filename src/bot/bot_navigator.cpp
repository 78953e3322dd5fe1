#include "bot/bot_navigator.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "bot/bot_perception.h"
#include "platform/core/random.h"
#include "platform/core/runtime.h"
#include "platform/nav/navigation.h"

namespace bot {

namespace {
constexpr float kCornerReach = 0.35f;   // metres: a corner this near is passed
constexpr float kHeadwayWindow = 1.2f;  // seconds between headway checks
constexpr float kHeadwayNeeded = 0.25f; // metres a check must see walked
constexpr int kStuckLimit = 7;          // failed checks before giving up
constexpr float kWiggleSeconds = 0.5f;
constexpr float kMostWalk = 75.f;       // seconds any one walk may take
constexpr float kOffMeshSearch = 25.f;  // metres around a point off the mesh to find the mesh
constexpr float kOnMesh = 0.6f;         // a point this near the mesh stands on it
constexpr float kFloorApart = 1.8f;     // metres of height between the house's floors (2.88 apart)

float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
}  // namespace

float SignedDegrees(float degrees) {
  const float a = std::fmod(degrees + 180.f, 360.f);
  return (a < 0.f ? a + 360.f : a) - 180.f;
}

float HeadingTo(const glm::vec3& from, const glm::vec3& to) {
  return glm::degrees(std::atan2(to.x - from.x, to.z - from.z));
}

void BotNavigator::GoTo(const glm::vec3& goal, float within) {
  if (goal_ && glm::distance(*goal_, goal) < 0.05f && !gaveUp_) return;
  goal_ = goal;
  within_ = within;
  arrived_ = false;
  gaveUp_ = false;
  planned_ = false;
  stuck_ = 0;
  checkTime_ = 0.f;
  walkTime_ = 0.f;
}

void BotNavigator::Stop() {
  goal_.reset();
  corners_.clear();
  planned_ = false;
}

glm::vec3 BotNavigator::OnMesh(const glm::vec3& point) const {
  const auto sampled = sh::Navigation::Of(runtime_).SamplePosition(point, 2.f);
  return sampled ? *sampled : point;
}

// The mesh covers the house; outside it (the yard, the truck) the bot walks straight: from where it
// stands to the nearest point of the mesh, over the mesh, and from there to a goal off it.
std::vector<glm::vec3> BotNavigator::Route(const glm::vec3& from, const glm::vec3& to) const {
  const sh::Navigation& navigation = sh::Navigation::Of(runtime_);
  std::vector<glm::vec3> route = navigation.FindPath(from, to);
  if (!route.empty() && Flat(route.back(), to) <= 1.f) return route;
  const auto near = [&navigation](const glm::vec3& point) -> std::optional<glm::vec3> {
    const auto onMesh = navigation.SamplePosition(point, kOnMesh);
    return onMesh ? onMesh : navigation.SamplePosition(point, kOffMeshSearch);
  };
  const bool fromOff = !navigation.SamplePosition(from, kOnMesh);
  const bool toOff = !navigation.SamplePosition(to, kOnMesh);
  if (fromOff && toOff && Flat(from, to) < kOffMeshSearch) return {from, to};  // both outside, near
  const auto entry = near(from);
  const auto exit = near(to);
  route.clear();
  route.push_back(from);
  if (entry && exit) {
    const std::vector<glm::vec3> inside = navigation.FindPath(*entry, *exit);
    route.insert(route.end(), inside.begin(), inside.end());
  }
  route.push_back(to);
  return route;
}

float BotNavigator::PathLength(const glm::vec3& from, const glm::vec3& to) const {
  const std::vector<glm::vec3> route = Route(from, to);
  float length = 0.f;
  for (std::size_t i = 1; i < route.size(); ++i) length += glm::distance(route[i - 1], route[i]);
  return length;
}

void BotNavigator::Plan(const glm::vec3& from) {
  corners_ = Route(from, *goal_);
  next_ = corners_.size() > 1 ? 1 : 0;
  planned_ = true;
}

Steering BotNavigator::Update(const BotView& view, float dt, sh::Random& random, float errs) {
  Steering steering;
  if (last_) walked_ += Flat(*last_, view.feet);
  last_ = view.feet;
  if (!goal_ || arrived_ || gaveUp_) return steering;
  // A goal right overhead (a room upstairs) is not reached.
  if (Flat(view.feet, *goal_) <= within_ && std::abs(view.feet.y - goal_->y) < kFloorApart) {
    arrived_ = true;
    return steering;
  }
  if (!planned_) {
    Plan(view.feet);
    checkFrom_ = view.feet;
    checkTime_ = 0.f;
  }
  while (next_ + 1 < corners_.size() && Flat(view.feet, corners_[next_]) < kCornerReach) ++next_;

  checkTime_ += dt;
  walkTime_ += dt;
  if (walkTime_ > kMostWalk) {  // going round in circles: somewhere else, then
    gaveUp_ = true;
    return steering;
  }
  if (checkTime_ >= kHeadwayWindow) {
    if (Flat(view.feet, checkFrom_) < kHeadwayNeeded) {
      ++stuck_;
      steering.useAhead = true;
      wiggle_ = kWiggleSeconds;
      wiggleSide_ = random.Value() < 0.5f ? -1.f : 1.f;
      planned_ = false;  // the next update finds the way again from here
      if (stuck_ >= kStuckLimit) {
        gaveUp_ = true;
        return steering;
      }
    } else {
      stuck_ = 0;
    }
    checkFrom_ = view.feet;
    checkTime_ = 0.f;
  }

  const glm::vec3 corner = corners_[next_];
  float heading = HeadingTo(view.feet, corner);
  heading += (random.Value() * 2.f - 1.f) * 25.f * errs;
  steering.faceYaw = heading;
  const float off = glm::radians(SignedDegrees(heading - view.yaw));
  steering.stick = {std::sin(off), std::cos(off)};
  if (wiggle_ > 0.f) {
    wiggle_ -= dt;
    steering.stick = {wiggleSide_, -0.4f};  // a step aside and back
  }
  return steering;
}

}  // namespace bot
