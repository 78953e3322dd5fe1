/*
 * Lets the player step through a line of characters, type a name and save both. Show loads the
 * skins, places the characters and connects the buttons; Right and Left change the index through
 * MoveTo, which starts the glide of the operator object towards the chosen character. SaveChoose
 * reads the index and name gathered so far, stores a new profile and loads the first game scene.
 */
#include "flow/character_selection.h"

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/scene_loader.h"
#include "flow/game_initer.h"
#include "flow/skin_data.h"
#include "persistence/save_manager.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/net/player_limits.h"

SH_DESCRIBE(CharacterSelection) {
  SH_INJECT(saveManager);
  SH_INJECT(skinDataBase);
  SH_FIELD(rigth);
  SH_FIELD(left);
  SH_FIELD(_SaveChoose);
  SH_FIELD(stage);
  SH_FIELD(inputField);
}

namespace {

// Searches depth first, testing the root before its children, and returns the first match or null.
sh::GameObject* FindTagged(sh::Transform& root, std::string_view tag) {
  if (root.GetGameObject().CompareTag(tag)) return &root.GetGameObject();
  for (sh::Transform* child : root.Children())
    if (sh::GameObject* found = FindTagged(*child, tag)) return found;
  return nullptr;
}

}  // namespace

void CharacterSelection::SetShown(const sh::Ref<sh::Button>& button, bool shown) {
  if (button) button->GetGameObject().SetActive(shown);
}

void CharacterSelection::Show(const std::any&) {
  sh::Log& log = GetRuntime().Log();
  if (!skinDataBase || !saveManager) {
    log.Error("CharacterSelection '{0}': the skins or the save manager were not injected", Name());
    return;
  }
  skinDataBase->LoadSkins();
  // The typed text is copied on each change, so SaveChoose reads playerName and not the field.
  if (inputField) inputField->onValueChanged.Add(this, [this](const std::string& text) { playerName = text; });
  if (stage) {
    sh::GameObject& copy = GetScene().Instantiate(*stage);
    operator_ = FindTagged(copy.GetTransform(), operatorTag);
    // Detached from the stage copy so that it can be moved on its own.
    if (operator_) operator_->GetTransform().SetParent(nullptr, true);
  }
  if (!operator_) log.Error("CharacterSelection: the stage has no object tagged {0}", operatorTag);
  const glm::quat turned = glm::angleAxis(glm::radians(180.f), glm::vec3(0.f, 1.f, 0.f));
  for (std::size_t i = 0; i < skinDataBase->skins.size(); ++i) {
    const sh::GameObject* skin = skinDataBase->skins[i].Get();
    if (!skin) continue;
    // Characters stand in a row along x: the third skin is at twice the spacing, turned half a
    // circle about the vertical axis.
    const glm::vec3 at(spacing * static_cast<float>(i), 0.f, 0.f);
    characters.emplace_back(&GetScene().Instantiate(*skin, at, turned));
  }
  if (operator_ && !characters.empty())
    operator_->GetTransform().SetPosition(characters.front()->GetTransform().Position());
  // The row starts at its first character, with nothing further to the left.
  SetShown(left, false);
  if (rigth) rigth->onClick.Add(this, [this] { Right(); });
  if (left) left->onClick.Add(this, [this] { Left(); });
  if (_SaveChoose) _SaveChoose->onClick.Add(this, [this] { SaveChoose(); });
  if (inputField) inputField->ActivateInputField();  // a keyboard player types the name at once
}

void CharacterSelection::Right() {
  if (indexCharacter < Last()) {
    SetShown(left, true);
    MoveTo(indexCharacter + 1);
  }
  // Tested after the move, so the button disappears on the press that reaches the end: with Last()
  // at 2, a press at index 1 moves to 2 and hides it.
  if (indexCharacter >= Last()) SetShown(rigth, false);
}

void CharacterSelection::Left() {
  if (indexCharacter > 0) {
    SetShown(rigth, true);
    MoveTo(indexCharacter - 1);
  }
  if (indexCharacter <= 0) SetShown(left, false);
}

void CharacterSelection::MoveTo(int index) {
  indexCharacter = index;
  // An earlier glide has to stop first, or two routines would pull the operator towards different
  // characters.
  StopRoutine(move_);
  if (operator_) move_ = StartRoutine(IMove(&characters[static_cast<std::size_t>(index)]->GetTransform()));
}

// Closes a growing share of the remaining distance each frame; ends once a second has been counted.
sh::Routine CharacterSelection::IMove(sh::Ref<sh::Transform> target) {
  for (float t = 0.f; t < 1.f; t += GetRuntime().Time().DeltaTime()) {
    // Either object can be destroyed between frames, so both are tested on each pass.
    if (!target || !operator_) co_return;
    sh::Transform& eye = operator_->GetTransform();
    // The blend starts from the current position, not the starting one: at t = 0 nothing moves,
    // and at t = 0.5 half of what is left is covered.
    eye.SetPosition(glm::mix(eye.Position(), target->Position(), glm::clamp(t, 0.f, 1.f)));
    co_await sh::NextFrame();
  }
}

void CharacterSelection::SaveChoose() {
  // An empty name or an empty row is ignored without a message; the second test also protects the
  // indexing below.
  if (playerName.empty() || characters.empty()) return;
  // A returned value describes what is wrong with the name; it is logged and nothing is saved.
  if (const auto problem = sh::CheckText(playerName, sh::kMaxNicknameBytes, "nickname", false)) {
    GetRuntime().Log().Warning("CharacterSelection: {0}", *problem);
    return;
  }
  // A character without SkinData is still accepted and is saved with an empty sex.
  const SkinData* skin = characters[static_cast<std::size_t>(indexCharacter)]->GetComponent<SkinData>();
  const SaveManager::PlayerData profile(playerName, indexCharacter, Difficulty::Easy, skin ? skin->sex() : "", false,
                                        0, 1, 100);
  // Saved before the scene load is requested, so the profile is stored by the time the first scene
  // is asked for.
  saveManager->SetPlayerData(profile, true);
  SceneLoader::LoadScene(GetRuntime(), GameIniter::firstScene);
}
