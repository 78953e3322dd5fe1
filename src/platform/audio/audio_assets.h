#pragma once
// Teaches an AssetStore the audio file kinds: .wav and .ogg files load as AudioClips (with the
// caption of their sidecar, when they have one), and caption sidecars load as ClipCaption records.
// The mixer ("AudioMixer/_Mixer") is a data record of class AudioMixer: register the audio classes
// (RegisterAudioClasses) in the store's runtime as well.

namespace sh {

class AssetStore;

void RegisterAudioAssets(AssetStore& store);

}  // namespace sh
