#include "bot/bot_planner.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "bot/bot_banisher.h"
#include "bot/bot_hands.h"
#include "bot/bot_navigator.h"
#include "bot/bot_paperwork.h"
#include "bot/bot_store.h"
#include "core/window.h"
#include "location/door.h"
#include "location/room.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/prefs/prefs_store.h"
#include "persistence/save_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "player/phrase_button.h"
#include "player/phrase_container.h"
#include "player/player_behaviour.h"
#include "player/player_ui.h"
#include "tools/cross.h"
#include "tools/emf_reader.h"
#include "tools/note.h"
#include "tools/radio.h"
#include "tools/termometr.h"
#include "tools/uv_lamp.h"
#include "tools/tool_item.h"

namespace bot {

namespace {

constexpr float kMaxTurnPerFrame = 12.f;  // degrees
constexpr float kLevelPitch = 8.f;        // a little down: doors, tools and floors show
constexpr float kPickUpReach = 1.1f;
constexpr float kTryEvery = 0.8f;         // seconds between two presses at the same thing
constexpr int kTriesPerThing = 4;
constexpr float kToolSearchRadius = 40.f;
constexpr float kHideNearGhost = 10.f;
constexpr float kFinishGrace = 90.f;       // seconds past the time to go home, to end a confirmed ghost
constexpr float kCrossLead = 4.f;          // metres the bot keeps beyond the cross, away from the ghost
constexpr float kHavenAtHand = 4.f;        // metres: a haven in the ghost's own room, close enough still
constexpr float kHavenClearOfGhost = 3.f;  // metres between a haven and the ghost where it showed
constexpr float kToolsWait = 6.f;      // seconds
constexpr float kTruckReach = 4.f;     // metres from the panel that count as in the truck
constexpr float kTeamWaitHome = 90.f;  // seconds the leader waits at the truck for the others
constexpr float kPaperworkLimit = 30.f;  // seconds a window may take before the bot moves on
constexpr float kFarToolSearchRadius = 250.f;  // metres: a tool for the ghost's room is worth a walk to the truck
constexpr float kWaitForSign = 40.f;  // seconds by a notebook left in the ghost's room
constexpr float kPanelAnswerWait = 8.f;  // seconds a press at the truck's panel may take to show
constexpr float kStoopPitch = 40.f;  // degrees down: a tool put down lands by the feet
constexpr float kSetOutAfter = 4.f;  // seconds in the ghost's room before the held tool is left
constexpr float kLampStop = 10.f;    // seconds the lamp sweeps round at each place of the ghost's room

// The tools that read evidence, in the order a bot would rather carry them; the others (the cross,
// the sedative, the book) wait for their moment.
int Usefulness(const ToolItem& tool) {
  if (dynamic_cast<const EMFReader*>(&tool)) return 5;
  if (dynamic_cast<const Note*>(&tool)) return 4;
  if (dynamic_cast<const Termometr*>(&tool)) return 3;
  if (dynamic_cast<const UVLamp*>(&tool)) return 2;
  if (dynamic_cast<const Radio*>(&tool)) return 1;
  return 0;
}

// The tools left lying in the ghost's room, in the order they are brought (by their usefulness):
// the notebook, the thermometer, the radio, the reader; the cross comes last and stays in hand.
constexpr int kSetOutOrder[] = {4, 3, 1, 5, 6};
constexpr int kLampKind = 2;
constexpr int kCrossKind = 6;

// What a tool is to the set in the ghost's room: its usefulness, or the cross, which reads nothing
// but stays in hand once the others lie there: set down in a hunt, it stops the ghost that comes
// for the bot.
int SetOutKind(const ToolItem& tool) { return dynamic_cast<const Cross*>(&tool) ? kCrossKind : Usefulness(tool); }

// Switched on while the bot investigates.
bool ReadsWhenOn(const ToolItem& tool) { return Usefulness(tool) > 0 && dynamic_cast<const Note*>(&tool) == nullptr; }

// The look sensitivity the player chose in the settings window (5 until changed).
int Sensitivity(sh::Runtime& runtime) {
  sh::PrefsStore* prefs = sh::PrefsStore::Of(runtime);
  return prefs ? prefs->GetInt(SaveManager::sensitivityKey, 5) : 5;
}

glm::vec3 RoomPoint(const Room& room) {
  if (!room.navigationPoints.empty() && room.navigationPoints.front()) return room.navigationPoints.front()->Position();
  return room.GetTransform().Position() + room.bounds.center;
}

glm::vec3 HavenPoint(const Haven& haven) { return haven.GetTransform().Position() + haven.bounds.center; }

bool Shown(const sh::Component* component) { return component && component->GetGameObject().ActiveInHierarchy(); }

}  // namespace

BotPlanner::BotPlanner(sh::Runtime& runtime, const BotKnobs& knobs, BotHands& hands, BotNavigator& navigator)
    : runtime_(runtime),
      knobs_(knobs),
      hands_(hands),
      navigator_(navigator),
      random_(knobs.seed),
      paperwork_(std::make_unique<BotPaperwork>(runtime, hands, knobs.errs, random_)),
      store_(std::make_unique<BotStore>(runtime, hands)),
      banisher_(std::make_unique<BotBanisher>(runtime, hands, navigator)) {}

BotPlanner::~BotPlanner() = default;

const char* BotPlanner::ModeName(Mode mode) {
  switch (mode) {
    case Mode::Waiting: return "waiting";
    case Mode::OpeningTruck: return "opening the truck";
    case Mode::Shopping: return "at the store";
    case Mode::Fetching: return "fetching a tool";
    case Mode::Touring: return "touring";
    case Mode::Dwelling: return "investigating";
    case Mode::Journal: return "at the journal";
    case Mode::Configuring: return "tuning the camera";
    case Mode::Banishing: return "ending the ghost";
    case Mode::Hiding: return "hiding";
    case Mode::GoingHome: return "going home";
    case Mode::Dead: return "dead";
  }
  return "?";
}

void BotPlanner::Enter(Mode mode, const std::string& why) {
  if (mode == mode_) return;
  mode_ = mode;
  modeTime_ = 0.f;
  nextPick_ = 0.f;
  tries_ = 0;
  tryTime_ = 0.f;
  runtime_.Log().Info("Bot: {0} ({1})", ModeName(mode), why);
}

void BotPlanner::Step(const BotView& view, float dt) {
  modeTime_ += dt;
  useCooldown_ = std::max(0.f, useCooldown_ - dt);
  if (noLookFrames_ > 0) --noLookFrames_;
  if (!view.me) {
    hands_.Steer(nullptr, {0.f, 0.f});
    return;
  }
  Track(view);
  if (!view.alive) {
    hands_.Steer(view.stick, {0.f, 0.f});
    hands_.LiftLook();
    navigator_.Stop();
    Enter(Mode::Dead, "the ghost caught me");
    return;
  }
  if (!view.windows.empty()) {
    // Looking does nothing while a window is open; the hand stays off the look side.
    hands_.LiftLook();
    commandedYaw_.reset();
  }
  if (ShouldHide(view)) {
    Hide(view, dt);
  } else {
    if (mode_ == Mode::Hiding) Enter(Mode::Touring, "the hunt is over");
    if (homeAsked_) homeAskedFor_ += dt;
    // The ghost's end under way (its figures known, the camera being dialled or dialled, the hidden
    // room open) is worth a little more time before home.
    const bool ending = paperwork_->Amplitude() && !memory_.died &&
                        (mode_ == Mode::Configuring || mode_ == Mode::Banishing || paperwork_->Dialled());
    if (homeAsked_ && mode_ != Mode::GoingHome && !(ending && homeAskedFor_ < kFinishGrace)) Enter(Mode::GoingHome, "time to drive home");
    TakeUpPaperwork(view);
    if ((mode_ == Mode::Touring || mode_ == Mode::Dwelling || mode_ == Mode::Fetching) && banisher_->Wanted(view)) {
      banisher_->Begin();
      navigator_.Stop();
      Enter(Mode::Banishing, "the hidden room stands open");
    }
    if (CloseStrayWindow(view)) {
      ApplyTurn(view, dt);
      return;
    }
    switch (mode_) {
      case Mode::Waiting:
        // The tools are laid out a moment after the players appear.
        hands_.Steer(view.stick, {0.f, 0.f});
        if (!view.tools.empty() || modeTime_ > kToolsWait)
          Enter(!view.truckPanel ? Mode::Fetching : view.truckOpen ? Mode::Shopping : Mode::OpeningTruck, "the mission began");
        break;
      case Mode::OpeningTruck: OpenTruck(view, dt); break;
      case Mode::Shopping: Shop(view, dt); break;
      case Mode::Fetching: Fetch(view, dt); break;
      case Mode::Touring: Tour(view); break;
      case Mode::Dwelling: Dwell(view, dt); break;
      case Mode::GoingHome: Home(view, dt); break;
      case Mode::Journal: Journal(view, dt); break;
      case Mode::Configuring: Configure(view, dt); break;
      case Mode::Banishing: Banish(view, dt); break;
      case Mode::Hiding:
      case Mode::Dead: break;
    }
  }
  ApplyTurn(view, dt);
}

void BotPlanner::Track(const BotView& view) {
  if (view.room) memory_.roomsVisited.insert(view.room->id());
  for (EvidenceType seen : view.evidenceNow) {
    if (std::find(memory_.evidence.begin(), memory_.evidence.end(), seen) != memory_.evidence.end()) continue;
    memory_.evidence.push_back(seen);
    runtime_.Log().Info("Bot: the tools show {0}{1}", DisplayName(seen),
                        view.room ? " in " + view.room->GetGameObject().Name() : std::string());
  }
  // The ghost's room: where the tools stir most (evidence counts for much more). The hall, the
  // staircase and the landing are ways through, where the ghost walks on its rounds, not its room.
  if (view.room && view.room->allowGhostSpawn && (view.ghostNear || !view.evidenceNow.empty())) {
    int& hints = hints_[view.room->id()];
    hotSpots_[view.room->id()] = view.feet;
    hints += view.evidenceNow.empty() ? 1 : 1000;
    if (mode_ == Mode::Dwelling && roomTarget_ == view.room && !stirredThisStay_) {
      stirredThisStay_ = true;
      ++stirredStays_[view.room->id()];
    }
    // Once tools lie in the ghost's room, only evidence elsewhere moves it: a reader stirs through a
    // wall too, and the ghost walks out on its rounds.
    const bool settled = !memory_.toolsSetOut.empty() && view.evidenceNow.empty();
    const bool best = !memory_.ghostRoom || (!settled && hints > hints_[*memory_.ghostRoom]);
    if (best && memory_.ghostRoom != view.room->id()) {
      memory_.ghostRoom = view.room->id();
      runtime_.Log().Info("Bot: the {0} feels haunted", view.room->GetGameObject().Name());
    }
  }
  // Where the notebook came to lie, as the bot sees it: a drop is thrown, and by a doorway it may
  // land over the line, in the next room.
  if (memory_.noteLeft && view.census)
    for (const SeenTool& seen : view.tools)
      if (dynamic_cast<Note*>(seen.tool.Get()) && skippedTools_.contains(seen.tool.Get()))
        if (const Room* lies = view.census->RoomAt(seen.position); lies && lies->id() != *memory_.noteLeft) memory_.noteLeft = lies->id();
  // The notebook was left in a room before the ghost's own showed itself: it is fetched again and
  // brought there, since the ghost writes only where it is.
  if (memory_.noteLeft && memory_.ghostRoom && *memory_.noteLeft != *memory_.ghostRoom && Sure(*memory_.ghostRoom) &&
      std::find(memory_.evidence.begin(), memory_.evidence.end(), EvidenceType::Sign) == memory_.evidence.end()) {
    for (const SeenTool& seen : view.tools)
      if (Note* note = dynamic_cast<Note*>(seen.tool.Get())) {
        skippedTools_.erase(note);
        const auto named = std::find(memory_.toolsSetOut.begin(), memory_.toolsSetOut.end(), note->objectName());
        if (named != memory_.toolsSetOut.end()) memory_.toolsSetOut.erase(named);
      }
    memory_.noteLeft.reset();
    noteAstray_ = true;
    runtime_.Log().Info("Bot: the notebook lies in the wrong room; it goes to the ghost's");
  }
  if (view.hunting && !inHunt_) {
    inHunt_ = true;
    ++memory_.huntsSeen;
    runtime_.Log().Info("Bot: the lights went out: a hunt");
  } else if (!view.hunting && inHunt_) {
    inHunt_ = false;
    if (view.alive) {
      ++memory_.huntsSurvived;
      runtime_.Log().Info("Bot: survived the hunt");
    }
  }
  if (!view.alive && !memory_.died) {
    memory_.died = true;
    runtime_.Log().Info("Bot: died");
  }
}

bool BotPlanner::ShouldHide(const BotView& view) const {
  if (!view.hunting && !view.panicking) return false;
  if (knobs_.brave < 0.75f) return true;
  return view.ghostVisible && glm::distance(view.ghostAt, view.feet) < kHideNearGhost;
}

Haven* BotPlanner::NearestHaven(const BotView& view) const {
  Haven* best = nullptr;
  float bestLength = 1e9f;
  for (Haven* haven : BotPerception::Havens(view.me->GetScene())) {
    const glm::vec3 at = HavenPoint(*haven);
    // Not by the ghost: in the room it seems to live in (unless the bot is there already and the
    // haven is at hand), nor where it showed itself last.
    const Room* room = view.census ? view.census->RoomAt(at) : nullptr;
    const float length = navigator_.PathLength(view.feet, navigator_.OnMesh(at));
    const bool ghostsRoom = room && memory_.ghostRoom == room->id();
    if (ghostsRoom && (view.room != room || length > kHavenAtHand)) continue;
    if (view.ghostVisible && glm::distance(view.ghostAt, at) < kHavenClearOfGhost) continue;
    if (length < bestLength) {
      bestLength = length;
      best = haven;
    }
  }
  return best;
}

void BotPlanner::Hide(const BotView& view, float dt) {
  if (mode_ != Mode::Hiding) {
    Enter(Mode::Hiding, "a hunt");
    crossAt_.reset();
    crossDropping_ = false;
    haven_ = NearestHaven(view);
    ++memory_.timesHidden;
    runtime_.Log().Info("Bot: {0}", haven_ ? "running to hide in " + haven_->GetGameObject().Name() : std::string("no haven at hand: out of the house"));
  }
  if (StandByCross(view, dt)) return;
  // The ghost shows by the haven before the bot is in: out of the house instead.
  if (haven_ && !haven_->Contains(view.feet) && view.ghostVisible && glm::distance(view.ghostAt, HavenPoint(*haven_)) < kHavenClearOfGhost) {
    runtime_.Log().Info("Bot: the ghost is by the {0}: out of the house", haven_->GetGameObject().Name());
    haven_ = nullptr;
  }
  if (!haven_) {
    // The ghost walks the house only, and chases no one who was outside when its chase began.
    AtThing(view, view.truckPanel.Get(), dt);
    return;
  }
  Haven& haven = *haven_;
  if (!haven.Contains(view.feet)) {
    // At its shut door: open it first (a person does not wait to bump into it).
    for (const sh::Ref<Door>& door : haven.doors) {
      if (!door || door->isOpened || door->IsSwinging()) continue;
      if (glm::distance(glm::vec2(door->GetTransform().Position().x, door->GetTransform().Position().z), glm::vec2(view.feet.x, view.feet.z)) > 1.8f) continue;
      hands_.Steer(view.stick, {0.f, 0.f});
      LookAt(view, door->GetTransform().Position() + glm::vec3(0.f, 1.f, 0.f));
      const Door* aimed = view.aimed ? view.aimed->GetComponentInParent<Door>() : nullptr;
      if (aimed == door.Get()) UseAimed(view);
      return;
    }
    navigator_.GoTo(HavenPoint(haven), 0.25f);
    Walk(view, dt);
    return;
  }
  // Inside: turn to the way in and shut it.
  navigator_.Stop();
  hands_.Steer(view.stick, {0.f, 0.f});
  for (const sh::Ref<Door>& door : haven.doors) {
    if (!door || !door->isOpened || door->IsSwinging()) continue;
    LookAt(view, door->GetTransform().Position() + glm::vec3(0.f, 1.f, 0.f));
    const Door* aimed = view.aimed ? view.aimed->GetComponentInParent<Door>() : nullptr;
    if (aimed == door.Get()) UseAimed(view);
    return;
  }
}

// With the cross in hand the bot sets it down where it stands, switched on, and keeps it between
// itself and the ghost: the ghost comes straight for whoever it chases, and the cross stops it
// within its reach.
bool BotPlanner::StandByCross(const BotView& view, float dt) {
  if (view.held && SetOutKind(*view.held) == kCrossKind && !crossAt_) {
    navigator_.Stop();
    hands_.Steer(view.stick, {0.f, 0.f});
    if (useCooldown_ <= 0.f) {
      runtime_.Log().Info("Bot: sets the cross down against the hunt");
      UseHeldTool(view);
      crossDropping_ = true;
    }
    return true;
  }
  if (!crossAt_ && view.held == nullptr && crossDropping_) crossAt_ = view.feet;
  if (!crossAt_) return false;
  // Until the ghost shows, on to the haven: the cross lies on the way the ghost comes after it.
  if (!view.ghostVisible) return false;
  glm::vec3 away = *crossAt_ - view.ghostAt;
  if (glm::length(glm::vec2(away.x, away.z)) < 0.1f) away = view.feet - view.ghostAt;
  away.y = 0.f;
  const glm::vec3 goal = *crossAt_ + (glm::length(away) > 0.01f ? glm::normalize(away) : glm::vec3(1.f, 0.f, 0.f)) * kCrossLead;
  navigator_.GoTo(navigator_.OnMesh(goal), 0.3f);
  Walk(view, dt);
  return true;
}

bool BotPlanner::PickTool(const BotView& view) {
  fetching_ = nullptr;
  float best = 1e9f;
  for (const SeenTool& seen : view.tools) {
    if (!seen.tool || seen.locked || skippedTools_.contains(seen.tool.Get())) continue;
    const int usefulness = Usefulness(*seen.tool);
    if (wantKind_ ? SetOutKind(*seen.tool) != *wantKind_ : usefulness == 0) continue;
    const float length = navigator_.PathLength(view.feet, seen.position);
    if (length > (wantKind_ ? kFarToolSearchRadius : kToolSearchRadius)) continue;
    const float score = length - 10.f * static_cast<float>(usefulness);  // a better tool is worth a walk
    if (score < best) {
      best = score;
      fetching_ = seen.tool;
    }
  }
  return static_cast<bool>(fetching_);
}

void BotPlanner::Fetch(const BotView& view, float dt) {
  if (view.held) {
    fetching_ = nullptr;
    if (skippedTools_.contains(view.held)) return;  // the one just left, still in hand a frame
    ++memory_.toolsPickedUp;
    if (wantKind_ == SetOutKind(*view.held)) wantKind_.reset();
    runtime_.Log().Info("Bot: carrying the {0}", view.held->objectName());
    Enter(Mode::Touring, "a tool in hand");
    return;
  }
  if (!fetching_ && !PickTool(view)) {
    wantKind_.reset();
    Enter(Mode::Touring, "no tool to take");
    return;
  }
  ToolItem& tool = *fetching_;
  const glm::vec3 at = tool.GetTransform().Position();
  if (tool.Holder() || glm::distance(glm::vec2(at.x, at.z), glm::vec2(view.feet.x, view.feet.z)) > kPickUpReach) {
    if (tool.Holder()) fetching_ = nullptr;
    navigator_.GoTo(navigator_.OnMesh(at), kPickUpReach * 0.8f);
    Walk(view, dt);
    if (navigator_.GaveUp()) {
      skippedTools_.insert(&tool);
      fetching_ = nullptr;
    }
    return;
  }
  navigator_.Stop();
  hands_.Steer(view.stick, {0.f, 0.f});
  LookAt(view, at);
  tryTime_ += dt;
  if (tryTime_ < kTryEvery) return;
  tryTime_ = 0.f;
  const ToolItem* aimed = view.aimed ? view.aimed->GetComponentInParent<ToolItem>() : nullptr;
  if (aimed == &tool) UseAimed(view);
  if (++tries_ > kTriesPerThing) {
    runtime_.Log().Info("Bot: cannot take the {0}; leaving it", tool.objectName());
    skippedTools_.insert(&tool);
    fetching_ = nullptr;
    tries_ = 0;
  }
}

bool BotPlanner::PickRoom(const BotView& view) {
  std::vector<std::pair<float, Room*>> choices;
  // The notebook goes to the ghost's room, and so do the other tools that read it, the lamp that
  // looks for prints there, and the reader, which is left there once it found the room.
  const bool forGhostsRoom = view.held && Usefulness(*view.held) > 0;
  for (const sh::Ref<Room>& known : view.census->roomList) {
    Room* room = known.Get();
    if (!room || room->isSecretRoom || skippedRooms_.contains(room->id())) continue;
    const bool seen = memory_.roomsVisited.contains(room->id());
    float length = navigator_.PathLength(view.feet, navigator_.OnMesh(RoomPoint(*room)));
    if (length > 500.f) continue;
    if (seen) length += 60.f;  // new rooms first
    // The ghost's room again; sooner while only one stay there stirred the tools.
    if (memory_.ghostRoom && *memory_.ghostRoom == room->id()) length -= Sure(room->id()) ? 30.f : 80.f;
    // Once the notebook lies there, the bot comes back to ask for its writing.
    if ((forGhostsRoom && memory_.ghostRoom == room->id() && Sure(room->id())) || memory_.noteLeft == room->id()) length -= 1000.f;
    choices.push_back({length, room});
  }
  if (choices.empty()) return false;
  std::sort(choices.begin(), choices.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::size_t pick = 0;
  if (random_.Value() < knobs_.errs) pick = static_cast<std::size_t>(random_.RangeInclusive(0, static_cast<int>(choices.size()) - 1));
  // By the notebook, waiting for a sign, or in the ghost's room with a tool for it: it stays.
  const bool stayHere = view.room && (memory_.noteLeft == view.room->id() ||
                                      (forGhostsRoom && memory_.ghostRoom == view.room->id() && Sure(view.room->id())));
  if (view.room && !stayHere && choices[pick].second == view.room && choices.size() > 1) pick = (pick + 1) % choices.size();
  roomTarget_ = choices[pick].second;
  return true;
}

void BotPlanner::Tour(const BotView& view) {
  if (!roomTarget_) {
    hands_.Steer(view.stick, {0.f, 0.f});
    if (modeTime_ < nextPick_) return;
    nextPick_ = modeTime_ + 2.f;  // finding every room's way is dear: not every frame
    if (!PickRoom(view)) return;
    runtime_.Log().Info("Bot: walking to the {0}", roomTarget_->GetGameObject().Name());
  }
  Room& room = *roomTarget_;
  navigator_.GoTo(navigator_.OnMesh(GoalIn(view, room)), 0.8f);
  Walk(view, runtime_.Time().DeltaTime());
  if (navigator_.GaveUp()) {
    runtime_.Log().Info("Bot: cannot reach the {0}", room.GetGameObject().Name());
    skippedRooms_.insert(room.id());
    roomTarget_ = nullptr;
    navigator_.Stop();
    return;
  }
  if (navigator_.Arrived() && view.room != &room && hotSpots_.erase(room.id()) > 0) {
    navigator_.Stop();  // the spot lay by the door and the way ended short of it: the room's middle
    return;
  }
  if (navigator_.Arrived() || (view.room == &room && glm::distance(view.feet, GoalIn(view, room)) < 2.5f)) {
    navigator_.Stop();
    memory_.roomsVisited.insert(room.id());  // its middle may lie over another room's line
    dwellFor_ = 6.f + 14.f * knobs_.brave;
    if (memory_.ghostRoom == room.id()) dwellFor_ *= 2.f;  // the ghost's room: longer, and more to say
    if (memory_.noteLeft == room.id()) dwellFor_ = std::max(dwellFor_, kWaitForSign);
    if (LampSweep(view, room)) dwellFor_ = kLampStop;  // a short look at each of the room's places
    saidPhrase_ = false;
    nextPhrase_ = 5.f;
    nextGlance_ = 0.f;
    stirredThisStay_ = false;
    Enter(Mode::Dwelling, "in the " + room.GetGameObject().Name());
  }
}

void BotPlanner::Dwell(const BotView& view, float dt) {
  hands_.Steer(view.stick, {0.f, 0.f});
  if (view.held && !view.held->isUsed && modeTime_ > 0.3f && ReadsWhenOn(*view.held)) UseHeldTool(view);
  if (!saidPhrase_ && modeTime_ > 1.f) saidPhrase_ = SayPhrase(view);
  // Again, while the ghost seems to listen: only while the tools show it close. Asked with the
  // ghost elsewhere, a question only angers it (and brings the next hunt nearer) and no sign comes.
  if (saidPhrase_ && roomTarget_ && (memory_.ghostRoom == roomTarget_->id() || memory_.noteLeft == roomTarget_->id()) &&
      modeTime_ > nextPhrase_ && view.ghostNear) {
    saidPhrase_ = false;
    nextPhrase_ = modeTime_ + 5.f;
  }
  if (SetOutHeldTool(view)) return;
  nextGlance_ -= dt;
  if (nextGlance_ <= 0.f) {
    // With the lamp, the floor and the lower walls all round are swept in steps as wide as its beam.
    const bool lamp = dynamic_cast<UVLamp*>(view.held) != nullptr;
    wantYaw_ = view.yaw + (lamp ? 35.f : 90.f + random_.RangeInclusive(-20.f, 20.f));
    wantPitch_ = lamp ? (wantPitch_ > 20.f ? 15.f : 32.f) : kLevelPitch;
    turning_ = true;
    nextGlance_ = lamp ? 0.7f : 2.f;
  }
  if (modeTime_ >= dwellFor_) {
    if (roomTarget_ && LampSweep(view, *roomTarget_)) ++lampStop_;
    roomTarget_ = nullptr;
    Enter(view.held ? Mode::Touring : Mode::Fetching, "done here");
  }
}

// A window of the investigation left open by an errand that ended (the time to go home came while
// the journal was open): it is closed before anything else, since the stick does nothing behind it.
bool BotPlanner::CloseStrayWindow(const BotView& view) {
  const bool usesWindows = mode_ == Mode::Journal || mode_ == Mode::Configuring || mode_ == Mode::Shopping || mode_ == Mode::Banishing;
  if (usesWindows) return false;
  for (const char* kind : {"Dashboard", "CameraConfig", "StoreMonitorWindow"}) {
    Window* window = BotPerception::OpenWindow(view, kind);
    if (!window) continue;
    hands_.Steer(view.stick, {0.f, 0.f});
    navigator_.Stop();
    for (sh::Button* button : window->GetGameObject().GetComponentsInChildren<sh::Button>())
      if (button->GetGameObject().Name().find("Close") != std::string::npos) {
        if (useCooldown_ <= 0.f && TapButton(view, button)) useCooldown_ = kTryEvery;
        break;
      }
    return true;
  }
  return false;
}

bool BotPlanner::AtThing(const BotView& view, const sh::GameObject* thing, float dt) {
  if (!thing) {
    hands_.Steer(view.stick, {0.f, 0.f});
    return false;
  }
  const glm::vec3 at = thing->GetTransform().Position();
  if (glm::distance(glm::vec2(at.x, at.z), glm::vec2(view.feet.x, view.feet.z)) > 1.4f) {
    navigator_.GoTo(navigator_.OnMesh(at), 1.1f);
    Walk(view, dt);
    return false;
  }
  navigator_.Stop();
  // A teammate between the eye and the thing takes the aim: a person steps aside.
  const PlayerBehaviour* inAim = view.aimed ? view.aimed->GetComponentInParent<PlayerBehaviour>() : nullptr;
  const bool mateInTheWay = inAim && inAim != view.me;
  hands_.Steer(view.stick, mateInTheWay ? glm::vec2(0.6f, 0.f) : glm::vec2(0.f, 0.f));
  LookAt(view, at);
  return true;
}

// The rear doors are shut at the start: the panel's first use opens them. A bot presses only while
// they stand shut and still (a press while open would drive off); in a team only the one who drives
// does, since another's press may still be on its way over the network.
void BotPlanner::OpenTruck(const BotView& view, float dt) {
  if (view.truckOpen) {
    Enter(Mode::Shopping, "the truck stands open");
    return;
  }
  if (view.players > 1 && !view.drives) {
    hands_.Steer(view.stick, {0.f, 0.f});
    return;
  }
  if (view.truckDoorsMoving) truckDoorsSeenMoving_ = true;
  sincePanelPress_ += dt;
  if (!AtThing(view, view.truckPanel.Get(), dt)) return;
  tryTime_ += dt;
  // A press answers late over a slow network; a second one would drive off once the doors open.
  if (tryTime_ < kTryEvery * 2.f || truckDoorsSeenMoving_ || sincePanelPress_ < kPanelAnswerWait) return;
  tryTime_ = random_.RangeInclusive(0.f, kTryEvery);  // teammates at the same panel do not press as one
  if (view.aimed && view.aimed->GetTransform().IsChildOf(view.truckPanel->GetTransform())) {
    UseAimed(view);
    sincePanelPress_ = 0.f;
  }
}

// In the truck, at its store monitor: the bot's share of the team's shopping, bought through the
// store window; the tools then appear at the store's spawn point and are fetched like the others.
void BotPlanner::Shop(const BotView& view, float dt) {
  if (!store_->Planned()) store_->Plan(view.place, std::max(view.players, 1));
  if (BotPerception::OpenWindow(view, "StoreMonitorWindow")) {
    hands_.Steer(view.stick, {0.f, 0.f});
    navigator_.Stop();
    if (store_->StoreStep(view, dt)) memory_.toolsBought = store_->Bought();
    return;
  }
  if (store_->Done() || modeTime_ > kPaperworkLimit * 2.f) {
    memory_.toolsBought = store_->Bought();
    Enter(Mode::Fetching, store_->Done() ? "the shopping is done" : "the store does not answer");
    return;
  }
  const sh::GameObject* monitor = view.me->GetScene().Find("Truck/Store Monitor");
  if (!monitor) {
    Enter(Mode::Fetching, "no store in this truck");
    return;
  }
  if (!AtThing(view, monitor, dt)) return;
  tryTime_ += dt;
  if (tryTime_ < kTryEvery * 2.f) return;
  tryTime_ = 0.f;
  if (view.aimed && view.aimed->GetTransform().IsChildOf(monitor->GetTransform())) UseAimed(view);
}

std::optional<int> BotPlanner::NextToSetOut(const BotView& view) const {
  for (int kind : kSetOutOrder) {
    if (view.held && SetOutKind(*view.held) == kind) continue;
    for (const SeenTool& seen : view.tools)
      if (seen.tool && !seen.locked && !skippedTools_.contains(seen.tool.Get()) && SetOutKind(*seen.tool) == kind) return kind;
  }
  return std::nullopt;
}

bool BotPlanner::SetOutHeldTool(const BotView& view) {
  ToolItem* held = view.held;
  if (held && skippedTools_.contains(held)) return true;  // just put down: the hand is not empty yet
  // With no sign of the ghost yet, the notebook is left in a room well in.
  const bool notebookAnywhere = dynamic_cast<Note*>(held) && !memory_.ghostRoom && memory_.roomsVisited.size() >= 5;
  if (!held || !roomTarget_ || view.room != roomTarget_.Get() ||
      (!notebookAnywhere && (memory_.ghostRoom != roomTarget_->id() || !Sure(roomTarget_->id()))))
    return false;
  const int kind = SetOutKind(*held);
  if (kind == 0 || kind == kLampKind || (kind == kCrossKind && !noteAstray_) || modeTime_ < kSetOutAfter || (ReadsWhenOn(*held) && !held->isUsed)) return false;
  const std::optional<int> next = NextToSetOut(view);
  // The reader stays in hand while nothing else is there to bring; the others read best lying.
  if (dynamic_cast<EMFReader*>(held) && !next) return false;
  if (view.pitch < kStoopPitch - 8.f) {
    wantYaw_ = view.yaw;
    wantPitch_ = kStoopPitch;
    turning_ = true;
    return true;
  }
  const std::string name = held->objectName();
  DropHeldTool(view);
  if (view.held != held || !skippedTools_.contains(held)) return true;  // the drop waits for the hand
  if (kind == kCrossKind) {
    skippedTools_.erase(held);  // put down for the notebook's errand, taken up again after it
  } else {
    if (dynamic_cast<Note*>(held)) {
      memory_.noteLeft = roomTarget_->id();
      noteAstray_ = false;
    }
    memory_.toolsSetOut.push_back(name);
  }
  wantKind_ = next;
  dwellFor_ = next ? modeTime_ + 1.f : std::max(dwellFor_, modeTime_ + kWaitForSign);
  return true;
}

// The tools stirred there on two stays, or showed evidence there: the ghost lives there, it does not
// only pass by on its rounds or through the wall.
bool BotPlanner::Sure(int room) const {
  const auto stays = stirredStays_.find(room);
  const auto hints = hints_.find(room);
  return (stays != stirredStays_.end() && stays->second >= 2) || (hints != hints_.end() && hints->second >= 1000);
}

bool BotPlanner::LampSweep(const BotView& view, const Room& room) const {
  return dynamic_cast<const UVLamp*>(view.held) && memory_.ghostRoom == room.id() && !room.navigationPoints.empty();
}

glm::vec3 BotPlanner::GoalIn(const BotView& view, const Room& room) const {
  // The ghost leaves its print where it stands, and it strolls between the room's places.
  if (LampSweep(view, room)) {
    const sh::Ref<sh::Transform>& stop = room.navigationPoints[static_cast<std::size_t>(lampStop_) % room.navigationPoints.size()];
    if (stop) return stop->Position();
  }
  if (memory_.ghostRoom == room.id())
    if (const auto spot = hotSpots_.find(room.id()); spot != hotSpots_.end()) return spot->second;
  return RoomPoint(room);
}

// Back at the truck the panel's second use closes the doors and drives home. In a team the leader
// presses it (or, with the leader dead, the living player who came first), once every living
// teammate is back (or has had long enough to come).
void BotPlanner::Home(const BotView& view, float dt) {
  if (view.held && modeTime_ < 0.1f) DropHeldTool(view);
  if (!AtThing(view, view.truckPanel.Get(), dt)) return;
  if (!memory_.wentHome) {
    memory_.wentHome = true;
    runtime_.Log().Info("Bot: back at the truck");
  }
  const glm::vec3 at = view.truckPanel->GetTransform().Position();
  bool everyoneBack = true;
  for (const glm::vec3& mate : view.teammates)
    if (glm::distance(glm::vec2(mate.x, mate.z), glm::vec2(at.x, at.z)) > kTruckReach) everyoneBack = false;
  homeWait_ += dt;
  const bool team = !view.teammates.empty() || view.players > 1;
  if (team && (!view.drives || (!everyoneBack && homeWait_ < kTeamWaitHome))) return;
  tryTime_ += dt;
  if (tryTime_ < kTryEvery * 2.f || view.truckDoorsMoving) return;
  tryTime_ = 0.f;
  if (view.aimed && view.aimed->GetTransform().IsChildOf(view.truckPanel->GetTransform())) UseAimed(view);
}

// Between errands: the journal when there is evidence to mark, the camera configuration once the
// journal gave the ghost's figures.
void BotPlanner::TakeUpPaperwork(const BotView& view) {
  const bool between = mode_ == Mode::Touring || mode_ == Mode::Dwelling || mode_ == Mode::Fetching;
  // On the way home the journal still takes what the tools showed last: the results count its marks.
  if (!between && mode_ != Mode::GoingHome) return;
  if (paperwork_->JournalWanted(memory_) && !(mode_ == Mode::GoingHome && memory_.wentHome)) {
    navigator_.Stop();
    Enter(Mode::Journal, "evidence for the journal");
  } else if (between && paperwork_->Amplitude() && !paperwork_->Dialled() && view.me->GetScene().Find("Truck/Config Monitor")) {
    navigator_.Stop();
    Enter(Mode::Configuring, "the journal gave the ghost's figures");
  }
}

void BotPlanner::Journal(const BotView& view, float dt) {
  hands_.Steer(view.stick, {0.f, 0.f});
  if (paperwork_->JournalStep(view, memory_, dt) || modeTime_ > kPaperworkLimit) {
    roomTarget_ = nullptr;
    Enter(Mode::Touring, "the journal is up to date");
  }
}

void BotPlanner::Configure(const BotView& view, float dt) {
  if (BotPerception::OpenWindow(view, "CameraConfig")) {
    hands_.Steer(view.stick, {0.f, 0.f});
    if (paperwork_->DialStep(view, dt) && !BotPerception::OpenWindow(view, "CameraConfig")) Enter(Mode::Touring, "the camera is tuned");
    return;
  }
  if (paperwork_->Dialled() || modeTime_ > kPaperworkLimit * 3.f) {
    Enter(Mode::Touring, paperwork_->Dialled() ? "the camera is tuned" : "the monitor does not answer");
    return;
  }
  const sh::GameObject* monitor = view.me->GetScene().Find("Truck/Config Monitor");
  if (!AtThing(view, monitor, dt)) return;
  tryTime_ += dt;
  if (tryTime_ < kTryEvery * 2.f) return;
  tryTime_ = 0.f;
  if (view.aimed && view.aimed->GetTransform().IsChildOf(monitor->GetTransform())) UseAimed(view);
}

void BotPlanner::Banish(const BotView& view, float dt) {
  BotBanisher::Act act;
  const BotBanisher::Progress progress = banisher_->Step(view, dt, act);
  if (act.walkTo) {
    navigator_.GoTo(*act.walkTo, act.within);
    Walk(view, dt);
  } else {
    navigator_.Stop();
    hands_.Steer(view.stick, {0.f, 0.f});
  }
  if (act.lookAt) LookAt(view, *act.lookAt);
  if (act.pressAimed) UseAimed(view);
  if (act.useHeld) UseHeldTool(view);
  if (act.dropHeld) DropHeldTool(view);
  if (progress == BotBanisher::Progress::Done) {
    homeAsked_ = true;
    Enter(Mode::GoingHome, "the ghost is dead");
  } else if (progress == BotBanisher::Progress::Failed) {
    Enter(Mode::Touring, "the ghost lives on");
  }
}

void BotPlanner::Walk(const BotView& view, float dt) {
  const Steering steering = navigator_.Update(view, dt, random_, knobs_.errs);
  hands_.Steer(view.stick, steering.stick);
  if (steering.faceYaw) TurnTowards(view, *steering.faceYaw, kLevelPitch);
  if (steering.useAhead && view.aimed && view.aimed->GetComponentInParent<Door>()) UseAimed(view);
}

void BotPlanner::LookAt(const BotView& view, const glm::vec3& point) {
  const glm::vec3 to = point - view.eye;
  const float flat = glm::length(glm::vec2(to.x, to.z));
  TurnTowards(view, HeadingTo(view.eye, point), glm::degrees(std::atan2(-to.y, std::max(flat, 0.01f))));
}

void BotPlanner::TurnTowards(const BotView& view, float yaw, float pitch) {
  (void)view;
  wantYaw_ = yaw;
  wantPitch_ = std::clamp(pitch, -80.f, 80.f);
  turning_ = true;
}

void BotPlanner::ApplyTurn(const BotView& view, float dt) {
  if (!view.windows.empty() || noLookFrames_ > 0 || dt <= 0.f) return;
  if (!commandedYaw_) {
    commandedYaw_ = view.yaw;
    commandedPitch_ = view.pitch;
  }
  const float dYaw = std::clamp(SignedDegrees(wantYaw_ - *commandedYaw_), -kMaxTurnPerFrame, kMaxTurnPerFrame);
  const float dPitch = std::clamp(wantPitch_ - commandedPitch_, -kMaxTurnPerFrame, kMaxTurnPerFrame);
  if (!turning_ || (std::abs(dYaw) < 0.2f && std::abs(dPitch) < 0.2f)) {
    hands_.Drag({0.f, 0.f});  // the finger rests: the view settles where it was sent
    if (++quietFrames_ > 12) commandedYaw_.reset();  // settled: take the view as it stands
    return;
  }
  quietFrames_ = 0;
  const float perPixel = dt * static_cast<float>(Sensitivity(runtime_));
  hands_.Drag({dYaw / perPixel, dPitch / perPixel});
  *commandedYaw_ += dYaw;
  commandedPitch_ += dPitch;
}

bool BotPlanner::TapButton(const BotView& view, sh::Button* button) {
  (void)view;
  if (!button || !Shown(button) || hands_.Tapping()) return false;
  const sh::RectTransform* rect = button->GetComponent<sh::RectTransform>();
  if (!rect) return false;
  const glm::vec2 at = sh::UiSystem::Of(runtime_).ScreenCenterOf(*rect);
  if (at.x >= BotHands::kLookLineX) {
    // All touches on the look side share one drag: the look finger lets go while this one taps.
    hands_.LiftLook();
    commandedYaw_.reset();
    noLookFrames_ = 3;
  }
  return hands_.Tap(at);
}

void BotPlanner::UseAimed(const BotView& view) {
  if (useCooldown_ > 0.f) return;
  useCooldown_ = kTryEvery;
  if (view.aimed && view.aimed->GetComponentInParent<Door>()) ++memory_.doorsUsed;
  if (view.hud && TapButton(view, view.hud->actionButton.Get())) return;
  hands_.PressKey(sh::Key::F);
}

bool BotPlanner::SayPhrase(const BotView& view) {
  PhraseContainer* phrases = view.me->phraseContainer.Get();
  if (!phrases || phrases->phraseButtons.empty() || phrases->IsBlocked()) return false;
  // Where the ghost seems to be, it is asked for a sign (its writing in a notebook left there, the
  // radio's answer); elsewhere either question stirs it.
  const bool ghostsRoom = view.room && (memory_.ghostRoom == view.room->id() || memory_.noteLeft == view.room->id());
  const bool askForSign = ghostsRoom ? random_.Value() >= knobs_.errs : random_.Value() < 0.5f;
  const Phrase phrase = askForSign ? Phrase::GiveMeASign : Phrase::AreYouAngry;
  PhraseButton* button = phrases->phraseButtons[static_cast<std::size_t>(phrase)].Get();
  if (!button || !button->button()) return false;
  sh::Button* press = button->button();
  const sh::RectTransform* rect = press->GetComponent<sh::RectTransform>();
  const glm::vec2 window = sh::Input::Of(runtime_).WindowSize();
  const glm::vec2 at = rect ? sh::UiSystem::Of(runtime_).ScreenCenterOf(*rect) : glm::vec2(-1.f);
  const bool onScreen = at.x >= 0.f && at.y >= 0.f && at.x <= window.x && at.y <= window.y;
  const bool hit = onScreen && sh::UiSystem::Of(runtime_).RaycastAt(at) &&
                   sh::UiSystem::Of(runtime_).RaycastAt(at)->GetGameObject().GetTransform().IsChildOf(press->GetTransform());
  // A person waits for the panel to stop: a tap aimed at a sliding switch lands on a phrase.
  sh::RectTransform* slide = phrases->GetComponent<sh::RectTransform>();
  const float panelX = slide ? slide->AnchoredPosition().x : 0.f;
  const bool still = std::abs(panelX - lastPanelX_) < 0.5f;
  lastPanelX_ = panelX;
  const double now = runtime_.Time().Time();
  if (!still || now < panelSettles_) return false;
  if (!hit) {
    // The panel is slid away: open it first, and let the tap land and the slide end.
    if (TapButton(view, phrases->switchButton.Get())) panelSettles_ = now + 1.0;
    return false;
  }
  if (!TapButton(view, press)) return false;
  ++memory_.phrasesSaid;
  runtime_.Log().Info("Bot: says \"{0}\"", phrase == Phrase::GiveMeASign ? "Give me a sign!" : "Are you angry?");
  return true;
}

void BotPlanner::UseHeldTool(const BotView& view) {
  if (useCooldown_ > 0.f || !view.hud) return;
  useCooldown_ = kTryEvery * 2.f;
  if (TapButton(view, view.hud->useButton.Get()))
    runtime_.Log().Info("Bot: switches the {0} on", view.held ? view.held->objectName() : std::string("tool"));
}

void BotPlanner::DropHeldTool(const BotView& view) {
  if (useCooldown_ > 0.f) return;
  useCooldown_ = kTryEvery;
  runtime_.Log().Info("Bot: leaves the {0} here", view.held ? view.held->objectName() : std::string("tool"));
  if (view.held) skippedTools_.insert(view.held);  // where it is left, it stays
  if (view.hud && TapButton(view, view.hud->dropButton.Get())) return;
  hands_.PressKey(sh::Key::Q);
}

}  // namespace bot
