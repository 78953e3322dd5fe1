#pragma once
// What a scripted player does next, from what it sees: buys its share of the team's tools at the
// truck's store, takes a tool from the truck, tours the house's rooms, and in each says a phrase,
// switches its tool on and looks around, noting the evidence the tools show and the room they show
// it in; brings the notebook, thermometer and radio to the ghost's room and leaves them there, then
// sweeps it with the UV lamp; runs to a hiding place and shuts its door when a hunt begins (a braver bot only when the
// ghost is near); and when its time is up, walks back to the truck and uses its door panel.
// Every act goes through the hands: the stick, look drags, HUD buttons, keys.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "bot/bot_knobs.h"
#include "bot/bot_perception.h"
#include "core/game_types.h"
#include "platform/core/random.h"

namespace sh {
class GameObject;
}

class Haven;

namespace sh {
class Button;
class Runtime;
}  // namespace sh

namespace bot {

class BotBanisher;
class BotHands;
class BotNavigator;
class BotPaperwork;
class BotStore;

// What the bot remembers of its mission.
struct BotMemory {
  std::set<int> roomsVisited;
  std::vector<EvidenceType> evidence;  // in the order found
  std::optional<int> ghostRoom;        // where the tools showed something
  std::optional<int> noteLeft;         // the room where the bot left the notebook
  std::vector<std::string> toolsBought;  // at the truck's store, as it names them
  std::vector<std::string> toolsSetOut;  // left lying, switched on, in the ghost's room
  int huntsSeen = 0;
  int huntsSurvived = 0;
  int timesHidden = 0;
  int phrasesSaid = 0;
  int toolsPickedUp = 0;
  int doorsUsed = 0;
  bool died = false;
  bool wentHome = false;
};

class BotPlanner {
 public:
  enum class Mode { Waiting, OpeningTruck, Shopping, Fetching, Touring, Dwelling, Journal, Configuring, Banishing, Hiding, GoingHome, Dead };

  BotPlanner(sh::Runtime& runtime, const BotKnobs& knobs, BotHands& hands, BotNavigator& navigator);
  ~BotPlanner();

  void Step(const BotView& view, float dt);
  // From now on the bot heads for the truck.
  void GoHome() { homeAsked_ = true; }

  const BotMemory& Memory() const { return memory_; }
  static const char* ModeName(Mode mode);

 private:
  void Enter(Mode mode, const std::string& why);
  void Track(const BotView& view);
  bool ShouldHide(const BotView& view) const;
  void Hide(const BotView& view, float dt);
  void Fetch(const BotView& view, float dt);
  void Tour(const BotView& view);
  void Dwell(const BotView& view, float dt);
  void Home(const BotView& view, float dt);
  void OpenTruck(const BotView& view, float dt);
  void Shop(const BotView& view, float dt);
  // The ghost's room is known and the held tool reads best lying there: it is left, and the next
  // tool of the set is fetched. True while the bot stoops to put it down.
  bool SetOutHeldTool(const BotView& view);
  // The next kind of tool to bring to the ghost's room, when one lies about.
  std::optional<int> NextToSetOut(const BotView& view) const;
  // Where in `room` the bot goes: where its tools stirred last, else the room's first point.
  glm::vec3 GoalIn(const BotView& view, const Room& room) const;
  // With the lamp in hand in the ghost's room, the bot goes from one of its places to the next.
  bool LampSweep(const BotView& view, const Room& room) const;
  // The bot is sure enough of the ghost's room to bring its tools there.
  bool Sure(int room) const;
  // Walks up to `thing` (the truck's panel, its monitor) and faces it; true once there.
  bool AtThing(const BotView& view, const sh::GameObject* thing, float dt);
  void Journal(const BotView& view, float dt);
  void Configure(const BotView& view, float dt);
  // The hidden room stands open: the book or the camera ends the ghost there.
  void Banish(const BotView& view, float dt);
  void TakeUpPaperwork(const BotView& view);
  bool CloseStrayWindow(const BotView& view);
  bool PickTool(const BotView& view);
  bool PickRoom(const BotView& view);
  Haven* NearestHaven(const BotView& view) const;
  // In a hunt with the cross in hand; true while the cross keeps the bot's hands.
  bool StandByCross(const BotView& view, float dt);

  // Hands.
  void Walk(const BotView& view, float dt);
  void LookAt(const BotView& view, const glm::vec3& point);
  void TurnTowards(const BotView& view, float yaw, float pitch);
  void ApplyTurn(const BotView& view, float dt);
  // Presses the HUD's action button when it shows, or F.
  void UseAimed(const BotView& view);
  bool TapButton(const BotView& view, sh::Button* button);
  bool SayPhrase(const BotView& view);
  void UseHeldTool(const BotView& view);
  void DropHeldTool(const BotView& view);

  sh::Runtime& runtime_;
  BotKnobs knobs_;
  BotHands& hands_;
  BotNavigator& navigator_;
  sh::Random random_;
  BotMemory memory_;
  std::unique_ptr<BotPaperwork> paperwork_;
  std::unique_ptr<BotStore> store_;
  std::unique_ptr<BotBanisher> banisher_;
  Mode mode_ = Mode::Waiting;
  float modeTime_ = 0.f;
  bool inHunt_ = false;
  bool homeAsked_ = false;
  float homeAskedFor_ = 0.f;

  // The turn the look finger has asked for so far (the controller's own target follows it).
  std::optional<float> commandedYaw_;
  float commandedPitch_ = 0.f;
  float wantYaw_ = 0.f;
  float wantPitch_ = 0.f;
  bool turning_ = false;
  int quietFrames_ = 0;
  int noLookFrames_ = 0;  // frames the look finger stays up after a tap on the right

  // Current errand.
  sh::Ref<ToolItem> fetching_;
  std::set<const ToolItem*> skippedTools_;
  float tryTime_ = 0.f;
  int tries_ = 0;
  sh::Ref<Room> roomTarget_;
  std::set<int> skippedRooms_;
  float dwellFor_ = 0.f;
  float nextPick_ = 0.f;
  bool saidPhrase_ = false;
  float nextGlance_ = 0.f;
  float nextPhrase_ = 0.f;
  float lastPanelX_ = 0.f;  // the phrase panel's slide: its buttons and switch move with it
  double panelSettles_ = 0.0;  // game time when a tap on the panel's switch has landed and slid it
  std::map<int, int> hints_;  // by room id: frames its tools stirred
  std::map<int, int> stirredStays_;  // by room id: stays there in which the tools stirred
  bool stirredThisStay_ = false;
  sh::Ref<Haven> haven_;
  std::optional<glm::vec3> crossAt_;  // where the bot set the cross down in this hunt
  bool crossDropping_ = false;
  bool noteAstray_ = false;  // the notebook lies in another room than the ghost's: it is fetched
  float useCooldown_ = 0.f;
  float homeWait_ = 0.f;
  std::optional<int> wantKind_;  // a tool is left in the ghost's room; this kind comes next
  int lampStop_ = 0;  // the ghost's room's place the lamp sweeps next
  std::map<int, glm::vec3> hotSpots_;  // by room id: where the tools stirred last
  // The truck's panel: when it was last pressed, and whether its doors were seen moving since.
  float sincePanelPress_ = 1e9f;
  bool truckDoorsSeenMoving_ = false;
};

}  // namespace bot
