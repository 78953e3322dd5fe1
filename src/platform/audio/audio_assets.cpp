/*
 * Connects the .wav and .ogg decoders to the asset store through one loader template, which
 * decodes the bytes and wraps them in an AudioClip with the caption from its sidecar record.
 */
#include "platform/audio/audio_assets.h"

#include <memory>
#include <optional>
#include <string>

#include "platform/assets/asset_store.h"
#include "platform/audio/audio_clip.h"

namespace sh {
namespace {

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A sidecar that fails to load is reported by the store; the clip still plays, uncaptioned.
std::string CaptionFor(AssetStore& store, const std::string& clipPath) {
  const std::string captionPath = CaptionPathOf(clipPath);
  // Captions are optional, so the check keeps a clip without one from being treated as a failed
  // load.
  if (!store.Exists(captionPath)) return {};
  const ClipCaption* caption = store.LoadRecord<ClipCaption>(captionPath);
  return caption ? caption->text : std::string();
}

// The decoder is fixed at compile time, one loader per format. The lambda holds the store by
// reference, so it must not outlive it; a failed decode returns null with the decoder's `error`.
template <auto Decode>
AssetStore::Loader ClipLoader(AssetStore& store) {
  return [&store](const AssetFile& file, std::string& error) -> std::unique_ptr<Object> {
    std::optional<ClipPcm> pcm = Decode(file.bytes, error);
    if (!pcm) return nullptr;
    return std::make_unique<AudioClip>(NameOf(file.path), std::move(*pcm), CaptionFor(store, file.path));
  };
}

}  // namespace

void RegisterAudioAssets(AssetStore& store) {
  store.RegisterLoader(".wav", ClipLoader<&DecodeWav>(store));
  store.RegisterLoader(".ogg", ClipLoader<&DecodeOgg>(store));
  store.RegisterRecord<ClipCaption>();
}

}  // namespace sh
