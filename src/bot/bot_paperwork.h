#pragma once
// A scripted player at the investigation's windows, by their buttons and dials: it opens the journal
// from the HUD, marks the evidence it saw (and, as often as it errs, one it did not), chooses the one
// ghost type the marks leave and confirms it, reading the amplitude and frequency the journal then
// shows; at the truck's configuration monitor it dials both into the camera configuration and
// confirms. One small act a step, at a person's pace.

#include <optional>
#include <set>
#include <string>

#include <glm/vec2.hpp>

#include "core/game_types.h"

class CameraConfig;
class ConfigWheel;
class Dashboard;

class Window;

namespace sh {
class Component;
class Random;
class Runtime;
}  // namespace sh

namespace bot {

class BotHands;
struct BotMemory;
struct BotView;

class BotPaperwork {
 public:
  BotPaperwork(sh::Runtime& runtime, BotHands& hands, float errs, sh::Random& random)
      : runtime_(runtime), hands_(hands), errs_(errs), random_(random) {}

  // The journal has something to take: evidence seen but not marked, or a ghost to confirm.
  bool JournalWanted(const BotMemory& memory) const;
  // A step at the journal; true once it is closed again with everything marked.
  bool JournalStep(const BotView& view, const BotMemory& memory, float dt);

  // The confirmed ghost's figures, once the journal showed them.
  const std::optional<int>& Amplitude() const { return amplitude_; }
  const std::optional<int>& Frequency() const { return frequency_; }
  bool Dialled() const { return dialled_; }
  // A step at the camera configuration (the window must be open); true once confirmed.
  bool DialStep(const BotView& view, float dt);

 private:
  bool Tap(const sh::Component* control);
  bool MarkEvidence(Dashboard& journal, const BotMemory& memory);
  bool ChooseGhost(Dashboard& journal, const BotMemory& memory);
  bool Dial(CameraConfig& config, bool amplitude);

  sh::Runtime& runtime_;
  BotHands& hands_;
  float errs_;
  sh::Random& random_;
  float wait_ = 0.f;
  std::set<EvidenceType> marked_;
  bool wrongMarkDrawn_ = false;
  bool confirmed_ = false;
  std::optional<int> amplitude_;
  std::optional<int> frequency_;
  bool dialled_ = false;
  std::optional<glm::vec2> slideAt_;  // the dial's finger
  const ConfigWheel* slideWheel_ = nullptr;  // the dial it is on
  float lastValue_ = 0.f;
  float slideSign_ = 1.f;
};

}  // namespace bot
