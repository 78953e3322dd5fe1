#pragma once
// An engine subsystem that the frame loop steps at its fixed places in every frame.

namespace sh {

class FrameSystem {
 public:
  virtual ~FrameSystem() = default;

  // "deliver network messages and callbacks": runs right after time advances.
  virtual void DeliverMessages() {}
  // "sample input": after message delivery, before behaviours start.
  virtual void SampleInput() {}
  // One fixed physics step of `fixedDelta` game seconds; may run several times a frame, or none.
  virtual void FixedStep(float fixedDelta) { (void)fixedDelta; }
  // "network send": after LateUpdate.
  virtual void NetworkSend() {}
  // "render": after network send, before end-of-frame routines.
  virtual void Render() {}
  // The frame's last step, after deferred destroys: what game code asked to happen "at the end of
  // this frame" (a scene load).
  virtual void EndFrame() {}
};

}  // namespace sh
