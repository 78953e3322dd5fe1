#pragma once
// AudioMixer: the groups that sources route their sound through ("AudioMixer/_Mixer" has Master with
// Music and SFX under it), each with a volume in decibels, and the exposed parameters the game
// turns ("Music", "SFX"): each names one group's volume. A source's gain is multiplied by the
// linear gain of its group and of every group above it (10^(dB/20); -80 dB is 0.0001).
//
// A mixer file is a data record:
//   {"kind": "record", "class": "AudioMixer", "fields": {"groups": [
//     {"name": "Master"},
//     {"name": "Music", "parent": "Master", "volume": 0, "exposedAs": "Music"},
//     {"name": "SFX", "parent": "Master", "exposedAs": "SFX"}]}}
// Group names are unique, a parent is named before its children, exposed names are unique; a file
// that breaks this fails to load, naming the group.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"

namespace sh {

struct AudioMixerGroup {
  SH_RECORD(AudioMixerGroup)

 public:
  std::string name;
  std::string parent;     // empty for a top group
  float volume = 0.f;     // decibels, -80..20
  std::string exposedAs;  // the exposed parameter that sets `volume`; empty for none
};

// The authored group list, checked as a whole when it is read.
struct AudioMixerGroups {
  std::vector<AudioMixerGroup> list;
};

template <>
struct FieldTraits<AudioMixerGroups> {
  static constexpr std::string_view name = "mixer groups";
  static void Read(AudioMixerGroups& v, const Json& j, ReadContext& context);
};

class AudioMixer : public Object {
  SH_CLASS(AudioMixer, Object)

 public:
  static constexpr float kMinVolume = -80.f;
  static constexpr float kMaxVolume = 20.f;

  AudioMixerGroups groups;

  // Sets an exposed parameter in decibels, held to -80..20. False for an unknown name or a value that
  // is not a number; nothing changes then.
  bool SetFloat(std::string_view parameter, float decibels);
  // The parameter's value in decibels; nothing for an unknown name.
  std::optional<float> GetFloat(std::string_view parameter) const;
  std::vector<std::string> ExposedParameters() const;

  bool HasGroup(std::string_view group) const { return Find(group) != nullptr; }
  // The linear gain of `group` and every group above it; 1 for an unknown group.
  float GroupGain(std::string_view group) const;

  static float DecibelsToGain(float decibels);

 private:
  const AudioMixerGroup* Find(std::string_view group) const;
};

// Where a source sends its sound: a group of a mixer. Authored as
// {"mixer": "AudioMixer/_Mixer", "group": "SFX"}; with no mixer the source plays unrouted.
struct AudioMixerOutput {
  SH_RECORD(AudioMixerOutput)

 public:
  Ref<AudioMixer> mixer;
  std::string group;
};

}  // namespace sh
