#pragma once
// A timer for a course: it runs from the scene's start until a player walks into its trigger, then
// shows the time taken and keeps the best time of each scene in the preferences.

#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"

class FinishPoint : public sh::Behaviour {
  SH_CLASS(FinishPoint, sh::Behaviour)

  static constexpr std::string_view bestTimeKey = "BestTimeLevel";

  // Authored.
  sh::Ref<sh::GameObject> finishMenu;
  std::vector<sh::Ref<sh::GameObject>> uiElements;
  sh::Ref<sh::Text> timeText;

  float startTime = 0.f;
  bool isRunning = true;

  // "mm:ss.hh": whole minutes, seconds within the minute and hundredths, each truncated.
  static std::string FormatTime(float seconds);
  // The key of the best time of the scene with this build index.
  static std::string BestTimeKey(int buildIndex);
  // The stored best time of that scene; the largest float when none is stored.
  static float BestTime(sh::Runtime& runtime, int buildIndex);

  void Finish();

 protected:
  void Start() override;
  void Update() override;
  void OnTriggerEnter(sh::Collider& other) override;

 private:
  float Elapsed();
};
