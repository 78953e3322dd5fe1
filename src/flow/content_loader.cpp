/*
 * Runs the downloads as one coroutine that takes the bundle list in order, one file at a time.
 * Start launches ILoad, which awaits IFetch for an address that is set and has no local copy yet.
 * Without a content store the list is still walked to its end, so the whole-progress bar fills and
 * the object goes away as usual.
 */
#include "flow/content_loader.h"

#include "flow/game_settings.h"
#include "platform/assets/content_store.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"

SH_DESCRIBE(ContentLoader) {
  SH_FIELD(localProgress);
  SH_FIELD(globalProgress);
}

namespace {
void Fill(const sh::Ref<sh::UiImage>& bar, float amount) {
  if (bar) bar->SetFillAmount(amount);
}
}  // namespace

void ContentLoader::Start() { StartRoutine(ILoad()); }

sh::Routine ContentLoader::ILoad() {
  Fill(localProgress, 0.f);
  Fill(globalProgress, 0.f);
  co_await sh::NextFrame();
  sh::ContentStore* store = sh::ContentStore::Of(GetRuntime());
  if (!store) GetRuntime().Log().Warning("ContentLoader: no content store on this device; nothing is downloaded");
  const std::vector<std::string> bundles = GameSettings(GetRuntime()).ContentBundleAddresses();
  for (std::size_t i = 0; i < bundles.size(); ++i) {
    if (store && !bundles[i].empty() && !store->HasLocalCopy(bundles[i])) co_await IFetch(bundles[i]);
    // Counts bundles passed, whether fetched, already there, without an address or failed: with
    // two bundles the bar reads 0.5, then 1.
    Fill(globalProgress, static_cast<float>(i + 1) / static_cast<float>(bundles.size()));
  }
  // Comes after the last fetch, so that the refreshed catalogues can take in what has just
  // arrived.
  if (store) store->UpdateCatalogues();
  GetScene().Destroy(GetGameObject());
}

// The current file's bar follows its download; a failed one is logged by the store and not kept.
sh::Routine ContentLoader::IFetch(std::string address) {
  sh::ContentStore* store = sh::ContentStore::Of(GetRuntime());
  std::shared_ptr<sh::HttpDownload> download = store ? store->Download(address) : nullptr;
  if (!download) co_return;
  Fill(localProgress, 0.f);
  while (!download->IsDone()) {
    Fill(localProgress, download->Progress());
    co_await sh::NextFrame();
  }
  Fill(localProgress, download->State() == sh::DownloadState::Succeeded ? 1.f : 0.f);
  // The address is still valid after the waits because the coroutine took it by value.
  GetRuntime().Log().Info("ContentLoader: {0} {1}", sh::AddressForLog(address),
                          download->State() == sh::DownloadState::Succeeded ? "is on the device" : "did not arrive");
}
