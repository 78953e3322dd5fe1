/*
 * Puts a name, a difficulty and a texture into UI fields; a field left unassigned is skipped, so
 * partial layouts work.
 */
#include "ending/ghost_photo.h"

SH_DESCRIBE(GhostPhoto) {
  SH_FIELD(ghostPhoto);
  SH_FIELD(nameText);
  SH_FIELD(difficultyText);
}

void GhostPhoto::InitTexts(const std::string& name, Difficulty difficulty) {
  if (nameText) nameText->SetText(name);
  if (difficultyText) difficultyText->SetText(std::string(NameOf(difficulty)));
}

void GhostPhoto::SetPhoto(sh::Texture* photo) {
  if (ghostPhoto) ghostPhoto->SetTexture(photo);
}
