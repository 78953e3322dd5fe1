/*
 * Validates a mixer's group list as it is read, then looks up and changes volumes in it at run
 * time. Read makes sure that parents precede their children and that names are unique; GroupGain
 * needs that order for its climb to end, and the lookups can stop at the first match. Volumes stay
 * in decibels until a gain is asked for.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace sh {
namespace {

// The group whose volume `parameter` sets, from a const or a mutable list.
template <typename List>
auto* ExposedIn(List& list, std::string_view parameter) {
  // The type follows the list: a const list gives a pointer to const, a mutable one a pointer
  // SetFloat can write through.
  decltype(&list.front()) found = nullptr;
  // Groups that expose nothing have an empty exposedAs, so an empty parameter would otherwise
  // match the first of them.
  if (parameter.empty()) return found;
  for (auto& g : list)
    if (g.exposedAs == parameter) return &g;
  return found;
}

}  // namespace

SH_DESCRIBE(AudioMixerGroup) {
  d.Field("name", &AudioMixerGroup::name)
      .Field("parent", &AudioMixerGroup::parent)
      .Field("volume", &AudioMixerGroup::volume)
      .Field("exposedAs", &AudioMixerGroup::exposedAs);
}

SH_DESCRIBE(AudioMixer) {
  d.Field("groups", &AudioMixer::groups);
}

SH_DESCRIBE(AudioMixerOutput) {
  d.Field("mixer", &AudioMixerOutput::mixer).Field("group", &AudioMixerOutput::group);
}

// Works on a local list and moves it into `v` only after every check, so a FieldError leaves `v`
// as it was.
void FieldTraits<AudioMixerGroups>::Read(AudioMixerGroups& v, const Json& j, ReadContext& context) {
  std::vector<AudioMixerGroup> list;
  FieldTraits<std::vector<AudioMixerGroup>>::Read(list, j, context);
  std::set<std::string, std::less<>> names, exposed;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const AudioMixerGroup& g = list[i];
    const std::string at = "[" + std::to_string(i) + "]";
    if (g.name.empty()) throw FieldError(at + ".name", "a group needs a name");
    if (!names.insert(g.name).second) throw FieldError(at + ".name", "a second group named '" + g.name + "'");
    // The group's own name is already in `names` at this point, so a group that is its own parent
    // needs the separate comparison.
    if (!g.parent.empty() && (g.parent == g.name || !names.contains(g.parent)))
      throw FieldError(at + ".parent", "'" + g.parent + "' is not a group named before '" + g.name + "'");
    if (g.volume < AudioMixer::kMinVolume || g.volume > AudioMixer::kMaxVolume)
      throw FieldError(at + ".volume", "a volume lies between -80 and 20 dB");
    if (!g.exposedAs.empty() && !exposed.insert(g.exposedAs).second)
      throw FieldError(at + ".exposedAs", "a second parameter exposed as '" + g.exposedAs + "'");
  }
  v.list = std::move(list);
}

// 0 dB gives 1, -20 dB gives 0.1 and 20 dB gives 10.
float AudioMixer::DecibelsToGain(float decibels) {
  return std::pow(10.f, decibels / 20.f);
}

const AudioMixerGroup* AudioMixer::Find(std::string_view group) const {
  for (const AudioMixerGroup& g : groups.list)
    if (g.name == group) return &g;
  return nullptr;
}

// NaN is refused because clamp would let it through; infinite values end up at the nearer limit.
bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
  AudioMixerGroup* group = ExposedIn(groups.list, parameter);
  if (!group || std::isnan(decibels)) return false;
  group->volume = std::clamp(decibels, kMinVolume, kMaxVolume);
  return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view parameter) const {
  const AudioMixerGroup* group = ExposedIn(groups.list, parameter);
  if (!group) return std::nullopt;
  return group->volume;
}

std::vector<std::string> AudioMixer::ExposedParameters() const {
  std::vector<std::string> names;
  for (const AudioMixerGroup& g : groups.list)
    if (!g.exposedAs.empty()) names.push_back(g.exposedAs);
  return names;
}

// Decibels along the path add up as multiplied gains: a group at -20 dB under a parent at -20 dB
// gives 0.1 x 0.1 = 0.01. For an unknown group the loop never runs and the gain stays 1.
float AudioMixer::GroupGain(std::string_view group) const {
  float gain = 1.f;
  // Parents come before their children, so the walk up ends.
  for (const AudioMixerGroup* g = Find(group); g; g = g->parent.empty() ? nullptr : Find(g->parent))
    gain *= DecibelsToGain(g->volume);
  return gain;
}

}  // namespace sh
