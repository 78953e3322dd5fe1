// The tutorial's step types and their task lines, and how a pause of the queue differs from a step.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "core/game_classes.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "tutorial/tutorial_controller.h"
#include "tutorial/tutorial_steps.h"

namespace {

using namespace TutorialSteps;

// The unique_ptr makes a case movable but not copyable, which is why the list below is filled by
// push_back with temporaries and not from an initializer list.
struct StepCase {
  std::unique_ptr<TutorialStep> step;
  std::string task;
};

// Builds the step as its own kind and stores it as the base, so the test reads the task line and
// the kind through the base pointer.
template <typename T>
StepCase Case(std::string task) {
  return {std::make_unique<T>(), std::move(task)};
}

TEST(TutorialSteps, EachStepShowsItsOwnTaskLine) {
  std::vector<StepCase> cases;
  // The base step comes first with an empty line, which also puts its kind among those that must
  // differ from all others.
  cases.push_back(Case<TutorialStep>(""));
  cases.push_back(Case<TakeEMFDetector>("Take the EMF detector."));
  cases.push_back(Case<EnableEMFDetector>("Enable the EMF detector."));
  cases.push_back(Case<OpenTruckDoors>("Open truck doors."));
  cases.push_back(Case<FindTheGhostRoom>("Find the ghost room."));
  cases.push_back(Case<TakeTheNotebook>("Go back to the truck and take the notebook."));
  cases.push_back(Case<DropTheNote>("Drop the notebook in the ghost room."));
  cases.push_back(Case<CallTheGhost>("Call the ghost."));
  cases.push_back(Case<CheckTheBook>("Check the book."));
  cases.push_back(Case<MarkTheEvidence>("Mark the evidence."));
  cases.push_back(Case<HideInCloset>("Be quiet."));
  cases.push_back(Case<ComeOutOfCloset>("Attack is over. Come out of the closet."));
  cases.push_back(Case<TakeTheCamera>("Go back to the truck and take the camera."));
  cases.push_back(Case<GoToGhostRoomWithCamera>("Go to the ghost room."));
  cases.push_back(Case<CallTheGhostWithCamera>("Call the ghost."));
  cases.push_back(Case<KillTheGhost>("Take the picture now!"));
  cases.push_back(Case<GoBackHome>("Go to the truck to end the game."));
  // The line is turned into a std::string so that the contents are compared. On failure the kind's
  // name is printed, which tells the two "Call the ghost." cases apart.
  for (const StepCase& c : cases) EXPECT_EQ(std::string(c.step->task()), c.task) << typeid(*c.step).name();
  // Seventeen kinds, each its own: completion goes by the exact kind, so none may share one.
  std::vector<std::type_index> kinds;
  // Dereferencing the pointer makes typeid give the kind of the actual object and not the base.
  // The loops then compare each pair once: 17 kinds make 17 * 16 / 2 = 136 comparisons.
  for (const StepCase& c : cases) kinds.emplace_back(typeid(*c.step));
  for (std::size_t i = 0; i < kinds.size(); ++i)
    for (std::size_t j = i + 1; j < kinds.size(); ++j) EXPECT_NE(kinds[i], kinds[j]) << cases[i].task;
}

TEST(TutorialQueueItem, APauseIsNoStepAndHasNoStepKind) {
  const TutorialQueueItem pause = TutorialQueueItem::Pause(3.f);
  EXPECT_FALSE(pause.IsStep());
  EXPECT_FLOAT_EQ(pause.pauseSeconds, 3.f);
  // A pause answers with the kind of void, which no step object can have, so a completion for some
  // step cannot match a pause by accident.
  EXPECT_EQ(pause.StepType(), std::type_index(typeid(void)));
  const TutorialQueueItem step = TutorialQueueItem::Step<CallTheGhostWithCamera>();
  EXPECT_TRUE(step.IsStep());
  // Two steps with the same text are still two kinds.
  EXPECT_EQ(step.StepType(), std::type_index(typeid(CallTheGhostWithCamera)));
  // Both kinds show "Call the ghost.", so a comparison by text would let the first call complete
  // the later step.
  EXPECT_NE(step.StepType(), std::type_index(typeid(CallTheGhost)));
  EXPECT_NE(step.StepType(), std::type_index(typeid(TutorialStep)));
}

// A tutorial scene that names none of its parts: every missing part is named, nothing starts.
TEST(TutorialController, AnUnwiredSceneSaysWhatIsMissingAndDoesNotStart) {
  sh::Runtime runtime("unwired");
  // The capture and the scope are set up before the component is created, so errors logged from
  // its very first moment are caught.
  sh::LogCapture log(runtime.Log());
  sh::Runtime::Scope scope(runtime);
  RegisterGameClasses(runtime.Classes());
  TutorialController& tutorial = runtime.ActiveScene().CreateGameObject("Tutorial").AddComponent<TutorialController>();
  // Five frames of a thirtieth of a second, about 0.17 s, leave time for the controller to start
  // if it were going to.
  for (int i = 0; i < 5; ++i) runtime.Frame(1.f / 30.f);
  EXPECT_TRUE(log.Contains(sh::LogLevel::Error,
                           "TutorialController 'Tutorial': a service of the scene is not assigned; the tutorial does not start"));
  // Three parts stand for the rest; each must be reported by its own name, not only through the
  // general message above.
  for (const char* part : {"wardrobe", "dropNoteBounds", "takePictureCinematic"})
    EXPECT_TRUE(log.Contains(sh::LogLevel::Error, std::string("TutorialController 'Tutorial': '") + part +
                                                      "' is not assigned")) << part;
  // Minus one is the stage before the queue begins, the same value the full run sees while the
  // welcome window is open.
  EXPECT_EQ(tutorial.Stage(), -1);
  EXPECT_EQ(tutorial.player.Get(), nullptr);
}

}  // namespace
