#include "platform/core/game_time.h"

#include <algorithm>

namespace sh {

void GameTime::Advance(float realDelta) {
  inFrame_ = true;
  realDelta = std::max(realDelta, 0.f);
  unscaledDeltaTime_ = realDelta;
  unscaledTime_ += realDelta;
  deltaTime_ = std::min(realDelta, maximumDeltaTime_) * timeScale_;
  time_ += deltaTime_;
  fixedAccumulator_ += deltaTime_;
}

bool GameTime::BeginFixedStep() {
  // A small tolerance keeps 0.1 s of frames at 0.02 s steps from losing a step to rounding.
  if (fixedAccumulator_ + 1e-7 < fixedDeltaTime_) return false;
  fixedAccumulator_ -= fixedDeltaTime_;
  fixedTime_ += fixedDeltaTime_;
  inFixedStep_ = true;
  return true;
}

}  // namespace sh
