/*
 * Shows a texture; a null one leaves the image unchanged.
 */
#include "ending/photo_frame.h"

SH_DESCRIBE(PhotoFrame) { SH_FIELD(photo); }

void PhotoFrame::Init(sh::Texture* photoTexture) {
  if (photoTexture && photo) photo->SetTexture(photoTexture);
}
