#pragma once
// The journal's reference page: one button per ghost type (the authored button is the first) and
// the name and description of the type last pressed.

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

class GhostProfile;

class ObjectsInfoGenerator : public sh::Behaviour {
  SH_CLASS(ObjectsInfoGenerator, sh::Behaviour)

  static constexpr std::string_view profilesFolder = "GhostProfiles/";

  // Authored.
  sh::Ref<sh::Transform> ghostButtonContainer;
  sh::Ref<sh::Button> ghostButtonTemplate;
  sh::Ref<sh::Text> ghostNameText;
  sh::Ref<sh::Text> ghostDescriptionText;

  std::vector<GhostProfile*> ghostsInfoList;

  void ShowProfile(const GhostProfile* profile);

 protected:
  void Start() override;

 private:
  void Bind(sh::Button& button, const GhostProfile* profile);
};
