/*
 * Plays and stops clips on two authored audio sources. Every method first passes its source
 * through SourceOf, which logs a missing one and returns null, so the call then does nothing.
 */
#include "core/sound_players.h"

#include "platform/core/runtime.h"

SH_DESCRIBE(Music) { SH_FIELD(musicSource); }
SH_DESCRIBE(Sfx) { SH_FIELD(sfxSource); }

namespace {
// The authored source, or a warning naming the player that lacks it.
sh::AudioSource* SourceOf(const sh::Behaviour& player, const sh::Ref<sh::AudioSource>& source) {
  if (!source) player.GetRuntime().Log().Warning("{0} '{1}' has no audio source", player.GetClass().Name(),
                                                  player.Name());
  return source.Get();
}
}  // namespace

void Music::PlayMusic(sh::AudioClip* clip) {
  if (sh::AudioSource* source = SourceOf(*this, musicSource)) {
    // The clip stays on the source after the call, replacing the one set before.
    source->clip = clip;
    source->Play();
  }
}

void Music::StopMusic() {
  if (sh::AudioSource* source = SourceOf(*this, musicSource)) source->Stop();
}

void Sfx::PlaySFXOneTime(sh::AudioClip* clip) {
  // The source's own clip is not reassigned here, unlike in PlaySFX, so one set earlier stays in
  // place.
  if (sh::AudioSource* source = SourceOf(*this, sfxSource)) source->PlayOneShot(clip);
}

void Sfx::PlaySFX(sh::AudioClip* clip) {
  if (sh::AudioSource* source = SourceOf(*this, sfxSource)) {
    source->clip = clip;
    source->Play();
  }
}

void Sfx::StopSFX() {
  if (sh::AudioSource* source = SourceOf(*this, sfxSource)) source->Stop();
}
