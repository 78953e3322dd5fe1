/*
 * Works two windows with taps and a sliding finger: the journal, where seen evidence is marked and
 * a ghost chosen, and the camera's settings, where two dials are turned. The journal yields an
 * amplitude and a frequency, which are kept as the targets for the dials. Both step functions are
 * called repeatedly, do a small act at a time and share one wait between taps, so progress lives
 * in the members and not in the call.
 */
#include "bot/bot_paperwork.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "bot/bot_hands.h"
#include "bot/bot_perception.h"
#include "bot/bot_planner.h"
#include "mission/camera_config.h"
#include "mission/config_wheel.h"
#include "mission/dashboard.h"
#include "mission/evidence_slot.h"
#include "mission/ghost_slot.h"
#include "mission/tasks_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/runtime.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "player/player_ui.h"

namespace bot {

namespace {

constexpr float kPace = 0.4f;          // seconds between two acts at a window
constexpr float kSlideReach = 260.f;   // window pixels a dial's finger slides before it starts again
constexpr float kPixelsPerStep = 6.f;  // a dial's finger moves this far a frame per step still to go

bool Shown(const sh::Component* control) { return control && control->GetGameObject().ActiveInHierarchy(); }
bool Shown(const sh::GameObject* thing) { return thing && thing->ActiveInHierarchy(); }

// "Amplitude: 35" -> 35.
std::optional<int> FigureIn(const sh::Text* text) {
  // Gives nothing when the text is missing, has no colon or has no number after it, so a label not
  // yet filled in is not taken for zero.
  if (!text) return std::nullopt;
  const std::string& shown = text->GetText();
  const std::size_t colon = shown.find(':');
  if (colon == std::string::npos) return std::nullopt;
  char* end = nullptr;
  const long value = std::strtol(shown.c_str() + colon + 1, &end, 10);
  if (end == shown.c_str() + colon + 1) return std::nullopt;
  return static_cast<int>(value);
}

// A window's close control, by its name: the windows keep it to themselves.
const sh::Button* CloseOf(const Window& window) {
  for (const sh::Button* button : window.GetGameObject().GetComponentsInChildren<sh::Button>())
    if (button->GetGameObject().Name().find("Close") != std::string::npos) return button;
  return nullptr;
}

}  // namespace

// True only when the press was really handed over; a hidden control or a tap still in flight gives
// false, and callers record progress only on true.
bool BotPaperwork::Tap(const sh::Component* control) {
  if (!Shown(control) || hands_.Tapping()) return false;
  const sh::RectTransform* rect = control->GetComponent<sh::RectTransform>();
  return rect && hands_.TapRect(*rect);
}

bool BotPaperwork::JournalWanted(const BotMemory& memory) const {
  for (EvidenceType seen : memory.evidence)
    if (!marked_.contains(seen)) return true;
  return false;
}

bool BotPaperwork::MarkEvidence(Dashboard& journal, const BotMemory& memory) {
  TasksManager* tasks = journal.tasksManager.Get();
  if (!tasks) return false;
  for (EvidenceType seen : memory.evidence) {
    if (marked_.contains(seen)) continue;
    EvidenceSlot* slot = tasks->SlotFor(static_cast<int>(seen));
    // A missing slot or one already selected counts as marked; otherwise JournalWanted would stay
    // true and the journal would be opened again and again.
    if (!slot || slot->isSelected) {
      marked_.insert(seen);
      continue;
    }
    if (!Tap(slot->unselectButton.Get())) return true;  // a finger is busy: next time
    marked_.insert(seen);
    runtime_.Log().Info("Bot: marks {0} in the journal", DisplayName(seen));
    return true;
  }
  if (!wrongMarkDrawn_ && !memory.evidence.empty()) {
    // Set before the draw, so the chance of a mistake comes once and not at each step. With errs_
    // at 0.1, about one bot in ten tries a wrong mark, and only after the seen evidence is dealt
    // with.
    wrongMarkDrawn_ = true;
    if (random_.Value() < errs_) {
      std::vector<EvidenceType> unseen;
      for (EvidenceType type : AllValues<EvidenceType>())
        if (std::find(memory.evidence.begin(), memory.evidence.end(), type) == memory.evidence.end()) unseen.push_back(type);
      if (!unseen.empty()) {
        const EvidenceType wrong = unseen[static_cast<std::size_t>(random_.RangeInclusive(0, static_cast<int>(unseen.size()) - 1))];
        if (EvidenceSlot* slot = tasks->SlotFor(static_cast<int>(wrong)); slot && Tap(slot->unselectButton.Get())) {
          marked_.insert(wrong);
          runtime_.Log().Info("Bot: marks {0} in the journal (wrongly)", DisplayName(wrong));
          return true;
        }
      }
    }
  }
  return false;
}

bool BotPaperwork::ChooseGhost(Dashboard& journal, const BotMemory& memory) {
  TasksManager* tasks = journal.tasksManager.Get();
  if (!tasks || confirmed_) return false;
  if (const auto amplitude = FigureIn(tasks->amplitudeText.Get()), frequency = FigureIn(tasks->frequencyText.Get());
      amplitude && frequency) {
    // The figures on show mean the ghost is settled. They are stored for Dial, and false lets
    // JournalStep go on to close the window.
    confirmed_ = true;
    amplitude_ = amplitude;
    frequency_ = frequency;
    runtime_.Log().Info("Bot: the journal gives amplitude {0} and frequency {1}", *amplitude, *frequency);
    return false;
  }
  if (memory.evidence.size() < 2) return false;
  std::vector<GhostSlot*> open;
  for (const sh::Ref<GhostSlot>& slot : tasks->ghostSlots)
    if (slot && !slot->IsBlocked()) open.push_back(slot.Get());
  // The choice is by elimination: with three slots still unblocked nothing is pressed, with one
  // left that one is selected and, on a later step, confirmed.
  if (open.size() != 1) return false;  // the marks do not name one ghost yet
  GhostSlot& only = *open.front();
  if (!only.isSelected) {
    if (Tap(only.unselectButton.Get())) runtime_.Log().Info("Bot: chooses {0} in the journal", only.ghostName());
    return true;
  }
  if (Shown(tasks->confirmButton.Get())) {
    if (Tap(tasks->confirmButton.Get())) runtime_.Log().Info("Bot: confirms {0}", only.ghostName());
    return true;
  }
  return false;
}

bool BotPaperwork::JournalStep(const BotView& view, const BotMemory& memory, float dt) {
  wait_ -= dt;
  if (wait_ > 0.f) return false;
  wait_ = kPace;
  Dashboard* journal = static_cast<Dashboard*>(BotPerception::OpenWindow(view, "Dashboard"));
  if (!journal) {
    if (!JournalWanted(memory)) return true;
    if (view.hud) Tap(view.hud->dashBoardButton.Get());
    return false;
  }
  // The order matters: a ghost is considered only when no mark was made this step, and the close
  // button is pressed only when neither had anything to do. True is returned on a later step, once
  // the window is gone and nothing is left to mark.
  if (MarkEvidence(*journal, memory) || ChooseGhost(*journal, memory)) return false;
  Tap(journal->CloseControl());
  return false;
}

// Returns true while this dial still needs turning; false means it is set, or has no wheel or no
// target.
bool BotPaperwork::Dial(CameraConfig& config, bool amplitude) {
  ConfigWheel* wheel = amplitude ? config.amplitudeWheel.Get() : config.frequencyWheel.Get();
  const std::optional<int>& target = amplitude ? amplitude_ : frequency_;
  if (!wheel || !target) return false;
  const float error = static_cast<float>(*target) - wheel->value;
  // Within half a step counts as set: for a target of 35, 34.6 will do and 34.4 will not.
  if (std::abs(error) < 0.5f) {
    if (slideWheel_ == wheel) {  // this dial is set: the finger lets go of it
      hands_.LiftSlide();
      slideAt_.reset();
      slideWheel_ = nullptr;
    }
    return false;
  }
  const sh::RectTransform* rect = wheel->GetComponent<sh::RectTransform>();
  if (!rect) return false;
  const glm::vec2 centre = sh::UiSystem::Of(runtime_).ScreenCenterOf(*rect);
  // A fresh press on this dial's middle: the first, on another dial, or slid too far.
  if (!slideAt_ || slideWheel_ != wheel || glm::distance(*slideAt_, centre) > kSlideReach) {
    // Lifting first makes the following SlideTo a new press on the middle; without it the finger
    // would be dragged there and could turn the dial back.
    hands_.LiftSlide();
    slideWheel_ = wheel;
    slideAt_ = centre;
    lastValue_ = wheel->value;
    hands_.SlideTo(centre);
    return true;
  }
  // Which way the dial turns is learnt from the first steps: the value must come nearer.
  if (std::abs(static_cast<float>(*target) - wheel->value) > std::abs(static_cast<float>(*target) - lastValue_)) slideSign_ = -slideSign_;
  lastValue_ = wheel->value;
  // The slide slows as the value nears: 15 steps to go gives 15 / 5 * 6 = 18 pixels this frame,
  // and from 20 steps up it stays at 24.
  const float pixels = std::clamp(error / 5.f, -4.f, 4.f) * kPixelsPerStep * slideSign_;
  const glm::vec2 along = wheel->isHorizontal ? glm::vec2(pixels, 0.f) : glm::vec2(0.f, -pixels);
  *slideAt_ += along;
  hands_.SlideTo(*slideAt_);
  return true;
}

bool BotPaperwork::DialStep(const BotView& view, float dt) {
  CameraConfig* config = static_cast<CameraConfig*>(BotPerception::OpenWindow(view, "CameraConfig"));
  if (!config) return dialled_;
  // Either message ends the dialling, success or no attempts left, so the finger is lifted and
  // only closing the window remains.
  if (Shown(config->successfulConfigText.Get()) || Shown(config->overAttemptsText.Get())) {
    dialled_ = true;
    hands_.LiftSlide();
    wait_ -= dt;
    if (wait_ <= 0.f) {
      wait_ = kPace;
      Tap(CloseOf(*config));
    }
    return true;
  }
  // One finger serves both dials, so the frequency is touched only once the amplitude needs no
  // more turning.
  if (Dial(*config, true) || Dial(*config, false)) return false;
  slideAt_.reset();
  wait_ -= dt;
  if (wait_ > 0.f) return false;
  wait_ = kPace;
  // If the press is not taken, dialled_ stays as it was and the button is tried again after the
  // next pause.
  if (Tap(config->configButton.Get())) {
    dialled_ = true;
    runtime_.Log().Info("Bot: dials amplitude {0} and frequency {1} and confirms", amplitude_.value_or(0), frequency_.value_or(0));
  }
  return dialled_;
}

}  // namespace bot
