#pragma once
// The game's advertisements, in their least form: there is no advertising platform behind them, so
// a banner shows nothing and a full-screen advertisement is over at once. What its callers rely on
// holds: hiding a banner that is not shown is harmless, and ShowInterstitial calls its callback
// exactly once, at once.

#include <functional>

#include "platform/core/behaviour.h"

class AdManager : public sh::Behaviour {
  SH_CLASS(AdManager, sh::Behaviour)

  void ShowBanner();
  void HideBanner();
  void ShowInterstitial(const std::function<void()>& onClosed);

  bool IsBannerShown() const { return bannerShown_; }

 private:
  bool bannerShown_ = false;
};
