#pragma once
// One frame of the photo gallery: a photograph of the mission, or blank.

#include "platform/core/behaviour.h"
#include "platform/render/texture.h"
#include "platform/ui/raw_image.h"

class PhotoFrame : public sh::Behaviour {
  SH_CLASS(PhotoFrame, sh::Behaviour)

  // Authored.
  sh::Ref<sh::RawImage> photo;

  // Shows the texture; none leaves the frame empty.
  void Init(sh::Texture* photoTexture);
};
