/*
 * Remembers whether a banner is up and runs an advertisement's callback before returning, skipping
 * an empty one.
 */
#include "ending/ad_manager.h"

SH_DESCRIBE(AdManager) {}

void AdManager::ShowBanner() { bannerShown_ = true; }

void AdManager::HideBanner() { bannerShown_ = false; }

void AdManager::ShowInterstitial(const std::function<void()>& onClosed) {
  if (onClosed) onClosed();
}
