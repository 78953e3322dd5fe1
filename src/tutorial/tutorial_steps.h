#pragma once
// The tutorial's steps: each names one task of the scripted first mission and carries the task line
// the HUD shows for it. Steps carry no state; the controller completes a step by its exact type.

#include <memory>
#include <string_view>
#include <typeindex>

namespace TutorialSteps {

class TutorialStep {
 public:
  virtual ~TutorialStep() = default;
  virtual std::string_view task() const { return {}; }
};

#define SH_TUTORIAL_STEP(Name, Text)                                   \
  class Name : public TutorialStep {                                   \
   public:                                                             \
    std::string_view task() const override { return Text; }            \
  };

SH_TUTORIAL_STEP(TakeEMFDetector, "Take the EMF detector.")
SH_TUTORIAL_STEP(EnableEMFDetector, "Enable the EMF detector.")
SH_TUTORIAL_STEP(OpenTruckDoors, "Open truck doors.")
SH_TUTORIAL_STEP(FindTheGhostRoom, "Find the ghost room.")
SH_TUTORIAL_STEP(TakeTheNotebook, "Go back to the truck and take the notebook.")
SH_TUTORIAL_STEP(DropTheNote, "Drop the notebook in the ghost room.")
SH_TUTORIAL_STEP(CallTheGhost, "Call the ghost.")
SH_TUTORIAL_STEP(CheckTheBook, "Check the book.")
SH_TUTORIAL_STEP(MarkTheEvidence, "Mark the evidence.")
SH_TUTORIAL_STEP(HideInCloset, "Be quiet.")
SH_TUTORIAL_STEP(ComeOutOfCloset, "Attack is over. Come out of the closet.")
SH_TUTORIAL_STEP(TakeTheCamera, "Go back to the truck and take the camera.")
SH_TUTORIAL_STEP(GoToGhostRoomWithCamera, "Go to the ghost room.")
SH_TUTORIAL_STEP(CallTheGhostWithCamera, "Call the ghost.")
SH_TUTORIAL_STEP(KillTheGhost, "Take the picture now!")
SH_TUTORIAL_STEP(GoBackHome, "Go to the truck to end the game.")

#undef SH_TUTORIAL_STEP

}  // namespace TutorialSteps

// What one stage of the queue yields: a step to wait on, or a pause of real seconds that the queue
// machine sits out by itself.
struct TutorialQueueItem {
  std::unique_ptr<TutorialSteps::TutorialStep> step;
  float pauseSeconds = 0.f;

  template <typename T>
  static TutorialQueueItem Step() {
    return {std::make_unique<T>(), 0.f};
  }
  static TutorialQueueItem Pause(float seconds) { return {nullptr, seconds}; }
  bool IsStep() const { return step != nullptr; }
  // The step's exact class; a pause has none.
  std::type_index StepType() const { return step ? std::type_index(typeid(*step)) : std::type_index(typeid(void)); }
};
