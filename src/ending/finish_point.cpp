/*
 * Times a run from Start until a collider tagged "Player" enters the trigger. While isRunning
 * holds, Update rewrites the clock text each frame; Finish ends the run, stores a better time
 * under the scene's build index and swaps the running interface for the finish menu.
 */
#include "ending/finish_point.h"

#include <cstdio>
#include <limits>

#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/prefs/prefs_store.h"

SH_DESCRIBE(FinishPoint) {
  SH_FIELD(finishMenu);
  SH_FIELD(uiElements);
  SH_FIELD(timeText);
}

std::string FinishPoint::FormatTime(float seconds) {
  const int whole = static_cast<int>(seconds);
  // For 75.5 seconds, whole is 75 and hundredths 7550, giving "01:15.50". Minutes do not roll over
  // into hours, so 3600 seconds reads "60:00.00".
  const int hundredths = static_cast<int>(seconds * 100.f);
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d.%02d", whole / 60, whole % 60, hundredths % 100);
  return text;
}

std::string FinishPoint::BestTimeKey(int buildIndex) { return std::string(bestTimeKey) + std::to_string(buildIndex); }

float FinishPoint::BestTime(sh::Runtime& runtime, int buildIndex) {
  sh::PrefsStore* prefs = sh::PrefsStore::Of(runtime);
  const float none = std::numeric_limits<float>::max();
  // A missing store and a missing entry give the same largest float, so the first finish in a
  // scene beats it.
  return prefs ? prefs->GetFloat(BestTimeKey(buildIndex), none) : none;
}

void FinishPoint::Start() { startTime = static_cast<float>(GetRuntime().Time().Time()); }

float FinishPoint::Elapsed() { return static_cast<float>(GetRuntime().Time().Time()) - startTime; }

void FinishPoint::Update() {
  if (isRunning && timeText) timeText->SetText(FormatTime(Elapsed()));
}

void FinishPoint::OnTriggerEnter(sh::Collider& other) {
  // Once the run is over, further entries into the trigger are ignored, so the recorded time
  // stands.
  if (isRunning && other.GetGameObject().CompareTag("Player")) Finish();
}

void FinishPoint::Finish() {
  // Clearing the flag stops Update from writing the running clock over the final text.
  isRunning = false;
  const float elapsed = Elapsed();
  const int scene = GetScene().BuildIndex();
  // Only a strictly shorter time is stored; an equal one changes nothing.
  if (elapsed < BestTime(GetRuntime(), scene)) {
    if (sh::PrefsStore* prefs = sh::PrefsStore::Of(GetRuntime())) prefs->SetFloat(BestTimeKey(scene), elapsed);
  }
  if (timeText) timeText->SetText("Completed in: " + FormatTime(elapsed));
  if (finishMenu) finishMenu->SetActive(true);
  for (const sh::Ref<sh::GameObject>& element : uiElements)
    if (element) element->SetActive(false);
}
