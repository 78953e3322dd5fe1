#pragma once
// A decoded sound: 16-bit samples, mono or stereo, with the asset's name and the caption the HUD
// shows when the clip is heard (from the clip's sidecar "<name>.caption.json"; empty when it has
// none). Clips are assets: the AssetStore makes them from .wav and .ogg files and keeps them.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/audio/clip_decoder.h"
#include "platform/core/object.h"

namespace sh {

class AudioClip : public Object {
  SH_CLASS(AudioClip, Object)

 public:
  // `pcm` must hold at least one frame of one or two channels at a positive frequency.
  AudioClip(std::string name, ClipPcm pcm, std::string caption = {});

  // The asset's name: "OpenDoor" for "GameSounds/OpenDoor".
  const std::string& Name() const { return name_; }
  int Channels() const { return pcm_.channels; }
  int Frequency() const { return pcm_.frequency; }
  std::size_t Frames() const;
  // Seconds.
  float Length() const;
  // Interleaved, Frames() x Channels().
  std::span<const std::int16_t> Samples() const { return pcm_.samples; }

  const std::string& Caption() const { return caption_; }
  bool HasCaption() const { return !caption_.empty(); }

 private:
  std::string name_;
  ClipPcm pcm_;
  std::string caption_;
};

// The sidecar of a clip: "GameSounds/OpenDoor.caption.json" holds
// {"kind": "record", "class": "ClipCaption", "fields": {"text": "[a door creaks open]"}}.
struct ClipCaption {
  SH_RECORD(ClipCaption)

 public:
  std::string text;
};

// The asset path of the caption sidecar of the clip at `clipPath`.
std::string CaptionPathOf(std::string_view clipPath);

}  // namespace sh
