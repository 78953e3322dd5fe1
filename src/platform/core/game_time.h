#pragma once
// The clock of one runtime. Game time runs at real time x timeScale; a long frame counts for at
// most maximumDeltaTime. Inside a fixed step, DeltaTime() is the fixed step.

#include <cstdint>

namespace sh {

class GameTime {
 public:
  // Game seconds since the runtime started, and the game seconds of this frame.
  double Time() const { return inFixedStep_ ? fixedTime_ : time_; }
  float DeltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  // Real seconds, unaffected by timeScale and by the delta cap.
  double UnscaledTime() const { return unscaledTime_; }
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }

  float TimeScale() const { return timeScale_; }
  // Negative scales are treated as 0 (time stands still).
  void SetTimeScale(float scale) { timeScale_ = scale > 0.f ? scale : 0.f; }

  float FixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(float step) { fixedDeltaTime_ = step > 1e-4f ? step : 1e-4f; }
  double FixedTime() const { return fixedTime_; }
  float MaximumDeltaTime() const { return maximumDeltaTime_; }
  void SetMaximumDeltaTime(float cap) { maximumDeltaTime_ = cap > 0.f ? cap : maximumDeltaTime_; }

  // Frames completed so far; the frame being stepped has this number.
  std::int64_t FrameCount() const { return frameCount_; }
  bool InFixedStep() const { return inFixedStep_; }
  // Between Advance and EndFrame.
  bool InFrame() const { return inFrame_; }

  // Frame loop only.
  void Advance(float realDelta);
  // True while another fixed step is due this frame; advances fixed time by one step.
  bool BeginFixedStep();
  void EndFixedStep() { inFixedStep_ = false; }
  void EndFrame() {
    ++frameCount_;
    inFrame_ = false;
  }

 private:
  double time_ = 0.0;
  float deltaTime_ = 0.f;
  double unscaledTime_ = 0.0;
  float unscaledDeltaTime_ = 0.f;
  float timeScale_ = 1.f;
  float fixedDeltaTime_ = 0.02f;
  double fixedTime_ = 0.0;
  double fixedAccumulator_ = 0.0;
  float maximumDeltaTime_ = 1.f / 3.f;
  std::int64_t frameCount_ = 0;
  bool inFixedStep_ = false;
  bool inFrame_ = false;
};

}  // namespace sh
