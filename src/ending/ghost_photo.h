#pragma once
// A stored photograph of a ghost type shown with the type's name and difficulty.

#include <string>

#include "core/game_types.h"
#include "platform/core/behaviour.h"
#include "platform/render/texture.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"

class GhostPhoto : public sh::Behaviour {
  SH_CLASS(GhostPhoto, sh::Behaviour)

  // Authored.
  sh::Ref<sh::RawImage> ghostPhoto;
  sh::Ref<sh::Text> nameText;
  sh::Ref<sh::Text> difficultyText;

  void InitTexts(const std::string& name, Difficulty difficulty);
  void SetPhoto(sh::Texture* photo);
};
