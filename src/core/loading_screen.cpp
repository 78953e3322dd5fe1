/*
 * Shows a message and animates the dots behind it with a coroutine that Show starts and that has
 * no end of its own.
 */
#include "core/loading_screen.h"

#include "platform/core/runtime.h"

SH_DESCRIBE(LoadingScreen) { SH_FIELD(loadingText); }

namespace {
constexpr float kDotSeconds = 0.4f;
constexpr int kMostDots = 3;
}  // namespace

void LoadingScreen::Show(const std::any& data) {
  // The pointer form of any_cast gives null on a type mismatch instead of throwing, so empty data,
  // another type or a null C string ends in the warning.
  if (const auto* message = std::any_cast<std::string>(&data)) {
    text = *message;
  } else if (const auto* literal = std::any_cast<const char*>(&data); literal && *literal) {
    text = *literal;
  } else {
    GetRuntime().Log().Warning("LoadingScreen '{0}' was shown without a message", Name());
    text.clear();
  }
  StartRoutine(ILoading());
}

sh::Routine LoadingScreen::ILoading() {
  // The remainder by 4 makes the count run 0, 1, 2, 3 and back to 0.
  for (int dots = 0;; dots = (dots + 1) % (kMostDots + 1)) {
    if (loadingText) loadingText->SetText(text + std::string(static_cast<std::size_t>(dots), '.'));
    co_await sh::WaitRealSeconds(kDotSeconds);
  }
}
