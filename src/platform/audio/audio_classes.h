#pragma once
// The audio module's classes that data files name: AudioSource and AudioListener (components in
// prefabs and scenes) and AudioMixer (the mixer record, "AudioMixer/_Mixer").

namespace sh {

class ClassRegistry;

void RegisterAudioClasses(ClassRegistry& classes);

}  // namespace sh
