/*
 * Runs the HUD around one pass per frame. Init looks up components and binds the fixed buttons;
 * only then does LateUpdate call Aim, which casts a ray, rebinds the action button to the object
 * hit and leaves an aimed tool in focusedTool for PickUp. The tool buttons follow the outcome of
 * the inventory calls. Messages and the panic pulse run as routines beside this, and StopPanic
 * watches the overlay's alpha that the pulse writes.
 */
#include "player/player_ui.h"

#include "core/audio_manager.h"
#include "core/windows_manager.h"
#include "location/interactable_object.h"
#include "location/networked_interactable_object.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "player/player_behaviour.h"
#include "tools/inventory.h"
#include "tools/note.h"
#include "tools/tool_item.h"

SH_DESCRIBE(PlayerUI) {
  SH_INJECT(windowsManager);
  SH_FIELD(taskViewPosition);
  SH_FIELD(taskView);
  SH_FIELD(extraPrompts);
  SH_FIELD(tutorialCursor);
  SH_FIELD(tutorialBackground);
  SH_FIELD(objectNameText);
  SH_FIELD(objectNamePlate);
  SH_FIELD(inventory);
  SH_FIELD(interactRange);
  SH_FIELD(flashLightButton);
  SH_FIELD(settingsButton);
  SH_FIELD(dashBoardButton);
  SH_FIELD(actionButton);
  SH_FIELD(useButton);
  SH_FIELD(dropButton);
  SH_FIELD(phraseContainer);
  SH_FIELD(playerUI);
  SH_FIELD(panicHole);
  SH_FIELD(camera);
  SH_FIELD(cursor);
  SH_FIELD(cursorBlocked);
  SH_FIELD(joystick);
  SH_FIELD(playerBehaviour);
}

namespace {
// Both overloads do nothing for an unassigned reference, so a HUD lacking some element still gets
// through every Show call.
void Show(const sh::Ref<sh::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
void Show(const sh::Ref<sh::Button>& button, bool shown) {
  if (button) button->GetGameObject().SetActive(shown);
}
}  // namespace

void PlayerUI::Init() {
  if (panicHole) {
    panicHoleCanvasGroup = panicHole->GetComponent<sh::CanvasGroup>();
    panicHole->SetActive(false);
  }
  if (camera) audioSource = camera->GetComponent<sh::AudioSource>();
  if (!inventory && playerBehaviour) inventory = playerBehaviour->GetComponent<Inventory>();
  if (flashLightButton) {
    flashLightButton->onClick.Add(this, [this] {
      if (playerBehaviour) playerBehaviour->SetFlashLight();
    });
  }
  if (dashBoardButton) dashBoardButton->onClick.Add(this, [this] { OpenWindow(WindowType::Dashboard); });
  if (settingsButton) settingsButton->onClick.Add(this, [this] { OpenWindow(WindowType::SettingsWindow); });
  if (dropButton) dropButton->onClick.Add(this, [this] { DropTool(); });
  if (useButton) {
    useButton->onClick.Add(this, [this] {
      if (inventory) inventory->UseTool();
    });
  }
  Show(useButton, false);
  Show(dropButton, false);
  Show(joystick, true);
  Show(cursorBlocked, false);
  initialized_ = true;
}

void PlayerUI::LateUpdate() {
  if (initialized_) Aim();
}

// The order of the tests sets the priority when one object answers to several kinds: interactable,
// then tool, then networked. Name and action come from the first match.
void PlayerUI::Aim() {
  if (playerBehaviour && playerBehaviour->isDead) {
    ShowToolButtons(false);
    Show(objectNamePlate, false);
    return;
  }
  // The listeners are rebuilt on each pass for whatever is aimed at now; without the clearing they
  // would pile up, and one press would act many times, also on earlier targets.
  if (actionButton) actionButton->onClick.RemoveAllListeners();
  focusedTool = nullptr;

  InteractableObject* interactable = nullptr;
  ToolItem* tool = nullptr;
  NetworkedInteractableObject* networked = nullptr;
  if (camera) {
    const glm::ivec2 size = camera->TargetSize();
    const sh::Ray ray = camera->ScreenPointToRay(glm::vec2(size.x / 2, size.y / 2));
    if (const auto hit = sh::Physics::Of(GetRuntime()).Raycast(ray, interactRange); hit && hit->gameObject) {
      interactable = hit->gameObject->GetComponentInParent<InteractableObject>();
      tool = hit->gameObject->GetComponentInParent<ToolItem>();
      networked = hit->gameObject->GetComponentInParent<NetworkedInteractableObject>();
    }
  }
  Show(actionButton, interactable || tool || networked);

  const sh::Input& input = sh::Input::Of(GetRuntime());
  // Read before Q is handled, so a tool dropped in this frame still counts as held and F cannot
  // pick up another until the next one.
  const bool holding = inventory && inventory->hasTool();
  if (holding) {
    // PickUp shows both buttons for whatever was taken; for a note the use button is hidden again
    // here.
    if (dynamic_cast<Note*>(inventory->currentTool.Get())) Show(useButton, false);
    if (input.GetKeyDown(sh::Key::Q)) DropTool();
  }

  std::string name;
  if (interactable) {
    name = interactable->objectName();
    // The press can come after the object is gone, so the listener keeps a Ref and tests it
    // instead of holding the raw pointer.
    sh::Ref<InteractableObject> target(interactable);
    if (actionButton) {
      actionButton->onClick.Add(this, [target] {
        if (target) target->InformToAct();
      });
    }
    if (input.GetKeyDown(sh::Key::F)) interactable->InformToAct();
  } else if (tool) {
    name = tool->objectName();
    focusedTool = tool;
    if (!holding && !tool->isLocked()) {
      if (actionButton) actionButton->onClick.Add(this, [this] { PickUp(); });
      if (input.GetKeyDown(sh::Key::F)) PickUp();
    }
  } else if (networked) {
    name = networked->objectName;
    sh::Ref<NetworkedInteractableObject> target(networked);
    if (actionButton) {
      actionButton->onClick.Add(this, [target] {
        if (target) target->TriggerNetworkedAction();
      });
    }
    Show(actionButton, true);
    if (input.GetKeyDown(sh::Key::F)) networked->TriggerNetworkedAction();
  }
  if (objectNameText) objectNameText->SetText(name);
  Show(objectNamePlate, !name.empty());

  Show(cursor, interactable || tool);
  const bool blocked = interactable ? interactable->isLocked() : (tool && tool->isLocked());
  Show(cursorBlocked, blocked);
}

// Works on focusedTool as Aim last left it. A refused pick-up hides the tool buttons, which fits
// because Aim offers this only with empty hands.
void PlayerUI::PickUp() {
  const bool taken = inventory && focusedTool && inventory->TryPickUp(focusedTool.Get());
  ShowToolButtons(taken);
}

void PlayerUI::ShowToolButtons(bool shown) {
  Show(useButton, shown);
  Show(dropButton, shown);
}

void PlayerUI::DropTool() {
  if (inventory && inventory->TryDrop()) ShowToolButtons(false);
}

void PlayerUI::ShowTemporaryMessage(const std::string& message, float duration) {
  StartRoutine(ITemporaryMessage(message, duration));
}

// Takes the text by value: the routine outlives the call, and a reference to the caller's string
// could dangle.
sh::Routine PlayerUI::ITemporaryMessage(std::string message, float duration) {
  if (taskView) {
    taskView->SetText(message);
    taskView->GetGameObject().SetActive(true);
  }
  co_await sh::WaitSeconds(duration);
  if (taskView) taskView->GetGameObject().SetActive(false);
}

void PlayerUI::HandleConfigurationResult(bool isSuccess) {
  if (isSuccess) {
    ShowTemporaryMessage("Secret Room Opened", 3.f);
  } else {
    ShowTemporaryMessage("Unsuccessful configuration", 2.f);
  }
}

void PlayerUI::OpenWindow(WindowType type) {
  if (!windowsManager) {
    GetRuntime().Log().Error("WindowsManager is not assigned.");
    return;
  }
  windowsManager->Open(type);
}

void PlayerUI::SetUIEnabled(bool enabled) { Show(playerUI, enabled); }

// The cursors and the action button stay hidden only while Aim returns early for a dead player;
// with a living one the next LateUpdate sets them afresh from the aim.
void PlayerUI::DisableUIElements() {
  Show(dashBoardButton, false);
  Show(phraseContainer, false);
  Show(flashLightButton, false);
  Show(cursor, false);
  Show(cursorBlocked, false);
  Show(useButton, false);
  Show(dropButton, false);
  Show(actionButton, false);
  if (playerBehaviour) playerBehaviour->DisableFlashLight();
}

void PlayerUI::DoPanic() {
  if (panic_) StopRoutine(panic_);  // one pulse at a time
  if (AudioManager* audio = AudioManager::instance(GetRuntime()); audio && audioSource) {
    audio->PlaySound(Sound::Heartbeat, *audioSource);
    audio->PlaySound(Sound::Player_panick, *audioSource);
  }
  panic_ = StartRoutine(IPanic());
}

sh::Routine PlayerUI::IPanic() {
  SetPanicAlpha(0.f);
  if (panicHole) panicHole->SetActive(true);
  co_await sh::WaitSeconds(0.1f);
  const sh::GameTime& time = GetRuntime().Time();
  for (;;) {
    // The speed is redrawn every frame: a factor of 2 to 5 per second makes a full fade last
    // between 0.5 s and 0.2 s. With factor 3 and a 0.02 s frame, alpha grows by 0.06.
    for (float alpha = 0.f; alpha <= 1.f; alpha += time.DeltaTime() * static_cast<float>(pulse_.RangeInclusive(2, 5))) {
      SetPanicAlpha(alpha);
      co_await sh::NextFrame();
    }
    SetPanicAlpha(1.f);
    for (float alpha = 1.f; alpha >= 0.f; alpha -= time.DeltaTime() * static_cast<float>(pulse_.RangeInclusive(2, 5))) {
      SetPanicAlpha(alpha);
      co_await sh::NextFrame();
    }
    // The fade seldom lands on 0 by itself, and StopPanic compares with ==, so this exact zero,
    // held for 0.1 s, gives it a value to catch.
    SetPanicAlpha(0.f);
    co_await sh::WaitSeconds(0.1f);
  }
}

void PlayerUI::SetPanicAlpha(float alpha) {
  if (panicHoleCanvasGroup) panicHoleCanvasGroup->SetAlpha(alpha);
}

void PlayerUI::StopPanic() {
  GetRuntime().Log().Info("Stop panic");
  if (audioSource) audioSource->Stop();
  if (!panicHole || !panicHole->ActiveSelf()) return;
  // Waiting for a clear overlay keeps it from freezing half dark when the pulse is stopped; a
  // missing canvas group ends the wait at once.
  StartRoutine([this]() -> sh::Routine {
    co_await sh::WaitUntil([this] { return !panicHoleCanvasGroup || panicHoleCanvasGroup->Alpha() == 0.f; });
    StopAllRoutines();
  });
}
