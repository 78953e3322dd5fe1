/*
 * Steps one runtime through its frames and decides when a replaced scene's memory may go. Frame
 * opens a Scope, which makes the runtime current on the thread and counts how deep engine code is
 * nested, then drives the clock, systems, scene and routines in a fixed order. ReplaceScene puts
 * the old scene on a retired list, which Leave empties when the outermost scope closes. Scopes
 * must close in the reverse of their opening order, since each restores the runtime that was
 * current before it.
 */
#include "platform/core/runtime.h"

#include <algorithm>

#include "platform/core/core_classes.h"

namespace sh {

namespace {
// The one thread-local the engine has: which runtime is stepping on this thread right now, so that
// several runtimes can step side by side in one process.
thread_local Runtime* currentRuntime = nullptr;
}  // namespace

Runtime* Runtime::Current() { return currentRuntime; }

Runtime::Scope::Scope(Runtime& runtime) : runtime_(runtime), previous_(runtime.Enter()) {}
Runtime::Scope::~Scope() { runtime_.Leave(previous_); }

Runtime* Runtime::Enter() {
  Runtime* previous = currentRuntime;
  currentRuntime = this;
  ++engineDepth_;
  return previous;
}

void Runtime::Leave(Runtime* previous) {
  if (--engineDepth_ == 0 && !retired_.empty()) {
    auto retired = std::move(retired_);  // freeing may open scopes again
    retired_.clear();
    // The count is held above zero while scenes are freed, so a scope opened and closed meanwhile
    // cannot start this again.
    ++engineDepth_;
    retired.clear();
    --engineDepth_;
  }
  currentRuntime = previous;
}

Runtime::Runtime(std::string name, std::uint32_t seed)
    : name_(std::move(name)), random_(seed), routines_(time_, log_) {
  RegisterCoreClasses(classes_);
  scene_ = std::make_unique<Scene>(*this, "Untitled");
}

Runtime::~Runtime() {
  Scope scope(*this);
  // The scene goes first: its OnDestroy hooks may still use the log, the routines and the globals.
  scene_.reset();
  retired_.clear();
  routines_.Reap();
  globals_.clear();
  while (!globalOrder_.empty()) globalOrder_.pop_back();  // last made, first gone
}

Scene& Runtime::ReplaceScene(std::string name, int buildIndex) {
  Scope scope(*this);
  auto next = std::make_unique<Scene>(*this, std::move(name));
  next->SetBuildIndex(buildIndex);
  for (Transform* root : std::vector<Transform*>(scene_->Roots())) {
    GameObject& g = root->GetGameObject();
    if (g.IsAlive() && g.dontDestroyOnLoad_ && !g.pendingDestroy_) scene_->MoveTree(g, *next);
  }
  scene_->DestroyAll();
  // The old scene's loops or loaders may still be on the stack: freed when the last scope closes.
  retired_.push_back(std::move(scene_));
  scene_ = std::move(next);
  return *scene_;
}

void Runtime::AddSystem(FrameSystem& system) {
  if (std::find(systems_.begin(), systems_.end(), &system) == systems_.end()) systems_.push_back(&system);
}

void Runtime::RemoveSystem(FrameSystem& system) {
  // The slot is emptied, not erased, so a system may leave during ForEachSystem without shifting
  // the others; Frame erases empty slots at its end.
  std::replace(systems_.begin(), systems_.end(), &system, static_cast<FrameSystem*>(nullptr));
}

template <typename Step>
void Runtime::ForEachSystem(Step step) {
  // A system added during this step is first called in the next one.
  const std::size_t count = systems_.size();
  for (std::size_t i = 0; i < count; ++i)
    if (FrameSystem* s = systems_[i]) step(*s);
}

void Runtime::Frame(float realDelta) {
  Scope scope(*this);
  time_.Advance(realDelta);

  log_.DeliverQueued();
  ForEachSystem([](FrameSystem& s) { s.DeliverMessages(); });
  ForEachSystem([](FrameSystem& s) { s.SampleInput(); });

  scene_->RunStarts();
  while (time_.BeginFixedStep()) {
    scene_->RunFixedUpdate();
    const float step = time_.FixedDeltaTime();
    ForEachSystem([step](FrameSystem& s) { s.FixedStep(step); });
    time_.EndFixedStep();
  }
  scene_->RunUpdate();
  routines_.ResumeDue();
  scene_->RunLateUpdate();
  ForEachSystem([](FrameSystem& s) { s.NetworkSend(); });
  ForEachSystem([](FrameSystem& s) { s.Render(); });
  routines_.ResumeEndOfFrame();
  scene_->FlushDestroys();
  ForEachSystem([](FrameSystem& s) { s.EndFrame(); });

  std::erase(systems_, nullptr);
  time_.EndFrame();
}

void Runtime::Run(int frames, float delta) {
  for (int i = 0; i < frames; ++i) Frame(delta);
}

}  // namespace sh
