#pragma once
// A scripted player ends the ghost once its hidden room stands open: it takes the exorcism book or
// the photo camera (whichever it holds, else the nearest lying about), walks into the hidden room
// and either reads the book there and stays through the exorcism, or waits, facing where the ghost
// stands, for it to flash into view and photographs it, stepping out and in again for a new flash.
// A hunt that comes meanwhile is the planner's (it hides); the next step takes the tool up again.
// One small act a step; the walking and looking are asked of the planner's hands.

#include <optional>

#include <glm/vec3.hpp>

class Room;
class ToolItem;

namespace sh {
class Runtime;
}

namespace bot {

class BotHands;
class BotNavigator;
struct BotView;

class BotBanisher {
 public:
  enum class Progress { Going, Done, Failed };

  // What the body does this step; the planner's hands carry it out.
  struct Act {
    std::optional<glm::vec3> walkTo;
    float within = 0.5f;
    std::optional<glm::vec3> lookAt;
    bool pressAimed = false;  // the HUD's action button on what the crosshair rests on (a pick-up)
    bool useHeld = false;     // the HUD's use button
    bool dropHeld = false;
  };

  // Attempts (a reading, or a round of flashes) before the bot leaves the ghost be.
  static constexpr int kAttempts = 3;

  BotBanisher(sh::Runtime& runtime, BotHands& hands, const BotNavigator& navigator)
      : runtime_(runtime), hands_(hands), navigator_(navigator) {}

  // The hidden room stands open, the ghost lives, and the book or the camera is in hand or lies
  // about within reach of a walk.
  bool Wanted(const BotView& view) const;
  // A new errand begins (after a hunt, the tool is taken up again from wherever it lies).
  void Begin();
  Progress Step(const BotView& view, float dt, Act& act);

  // The tools that end a ghost.
  static bool EndsGhost(const ToolItem* tool);

 private:
  enum class Phase { Fetch, GoIn, Read, Watch, StepOut };

  ToolItem* ToolToTake(const BotView& view) const;
  void Fetch(const BotView& view, Act& act);
  void GoIn(const BotView& view, Act& act);
  void Read(const BotView& view, Act& act);
  void Watch(const BotView& view, Act& act);
  void StepOut(const BotView& view, Act& act);
  void Next(Phase phase);
  void Fail(const char* why);
  // Where the bot stands in the hidden room, and a step outside its door.
  glm::vec3 Inside(const Room& room) const;
  glm::vec3 Outside(const Room& room) const;
  // Where to face in the hidden room: where the ghost showed itself there, else the room's middle.
  glm::vec3 FaceIn(const BotView& view, const Room& room) const;
  bool CloseWindow(const BotView& view);
  bool GaveUpOn(const glm::vec3& goal) const;
  static bool Facing(const BotView& view, const glm::vec3& point);

  sh::Runtime& runtime_;
  BotHands& hands_;
  const BotNavigator& navigator_;
  Phase phase_ = Phase::Fetch;
  float phaseTime_ = 0.f;
  float tryTime_ = 0.f;
  int attempts_ = 0;
  int tries_ = 0;   // presses at the tool to take
  int rounds_ = 0;  // times out of the room and in again
  bool used_ = false;
  bool failed_ = false;
  std::optional<glm::vec3> ghostSeenInside_;  // where it flashed into view in the hidden room
  const ToolItem* taking_ = nullptr;
};

}  // namespace bot
