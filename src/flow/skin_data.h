#pragma once
// The character skins players choose from: every template under "Skins/", ordered by asset name, so
// a skin's place in that list is its skin id on every device. Each template's root carries SkinData:
// its head (where the voice plays) and its sex tag, which names the phrase voice folder
// ("PhrasesSound/Male", "PhrasesSound/Female").

#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace sh {
class Runtime;
}

class SkinData : public sh::Behaviour {
  SH_CLASS(SkinData, sh::Behaviour)

  sh::Transform* head() const { return _skinHead.Get(); }
  const std::string& sex() const { return _sex; }

 private:
  // Authored.
  sh::Ref<sh::Transform> _skinHead;
  std::string _sex;
};

// A plain object: each user makes and loads its own.
class SkinDataBase {
 public:
  static constexpr std::string_view folder = "Skins/";

  explicit SkinDataBase(sh::Runtime& runtime) : runtime_(runtime) {}

  // Every template in "Skins/" whose root has SkinData, by asset name. Logged when there is none.
  void LoadSkins();
  const std::vector<sh::Ref<sh::GameObject>>& GetSkins() const { return skins; }
  // The template of skin `id`; null (logged) for an id outside the list, as a peer may send one.
  sh::GameObject* GetSkinByID(int id) const;
  // The skin's id, or -1.
  int GetSkinIDBySkin(const sh::GameObject* skin) const;

  std::vector<sh::Ref<sh::GameObject>> skins;

 private:
  sh::Runtime& runtime_;
};
