/*
 * Adds the audio classes to the given registry; ClipCaption is not among them, since
 * RegisterAudioAssets registers it as a record.
 */
#include "platform/audio/audio_classes.h"

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/core/class_registry.h"

namespace sh {

void RegisterAudioClasses(ClassRegistry& classes) {
  classes.Register<AudioSource>();
  classes.Register<AudioListener>();
  classes.Register<AudioMixer>();
}

}  // namespace sh
