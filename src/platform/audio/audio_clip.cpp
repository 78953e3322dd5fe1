/*
 * Holds decoded samples and derives frame count and length from them, giving 0 where the channel
 * count or frequency is not positive.
 */
#include "platform/audio/audio_clip.h"

namespace sh {

AudioClip::AudioClip(std::string name, ClipPcm pcm, std::string caption)
    : name_(std::move(name)), pcm_(std::move(pcm)), caption_(std::move(caption)) {}

std::size_t AudioClip::Frames() const {
  return pcm_.channels > 0 ? pcm_.samples.size() / static_cast<std::size_t>(pcm_.channels) : 0;
}

// 88200 stereo samples are 44100 frames, which at 44100 Hz last 1 second.
float AudioClip::Length() const {
  return pcm_.frequency > 0 ? static_cast<float>(Frames()) / static_cast<float>(pcm_.frequency) : 0.f;
}

SH_DESCRIBE(AudioClip) {}

SH_DESCRIBE(ClipCaption) {
  d.Field("text", &ClipCaption::text);
}

std::string CaptionPathOf(std::string_view clipPath) {
  return std::string(clipPath) + ".caption";
}

}  // namespace sh
