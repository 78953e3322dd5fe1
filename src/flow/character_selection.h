#pragma once
// Character creation (the window of type CreateCharacter): every skin stands on a stage in a row,
// the viewpoint glides from one to the next as the player browses, and confirming a typed name
// saves the new profile and goes to the start screen. The window is left only by confirming.

#include <any>
#include <string>
#include <vector>

#include "core/window.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"

class SaveManager;
class SkinDataBase;

class CharacterSelection : public Window {
  SH_CLASS(CharacterSelection, Window)

  // Metres between two characters on the stage, along the world's right axis.
  static constexpr float spacing = 1.5f;
  static constexpr std::string_view operatorTag = "Operator";

  // Injected.
  SaveManager* saveManager = nullptr;
  SkinDataBase* skinDataBase = nullptr;
  // Authored.
  sh::Ref<sh::Button> rigth;
  sh::Ref<sh::Button> left;
  sh::Ref<sh::Button> _SaveChoose;
  sh::Ref<sh::GameObject> stage;
  sh::Ref<sh::InputField> inputField;

  // The viewpoint that moves from character to character (the stage's object tagged "Operator").
  sh::Ref<sh::GameObject> operator_;
  int indexCharacter = 0;
  std::vector<sh::Ref<sh::GameObject>> characters;
  std::string playerName;

  void Show(const std::any& data) override;
  void Right();
  void Left();
  // Saves the new profile with the typed name and the selected skin, then loads the start screen.
  // Nothing happens while the name is empty (or one the network would refuse).
  void SaveChoose();

 private:
  void MoveTo(int index);
  sh::Routine IMove(sh::Ref<sh::Transform> target);
  int Last() const { return static_cast<int>(characters.size()) - 1; }
  static void SetShown(const sh::Ref<sh::Button>& button, bool shown);

  sh::RoutineHandle move_;
};
