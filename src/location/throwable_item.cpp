#include "location/throwable_item.h"

#include "core/audio_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/netview/net_objects.h"
#include "platform/physics/collision.h"

SH_DESCRIBE(ThrowableItem) {
  SH_FIELD(impactSound);
  SH_FIELD(throwForce);
  SH_FIELD(isCrashable);
  SH_METHOD(PlayImpactSound);
}

namespace {
// A thrown item's landing is its second collision: the first is what it rested on when thrown.
constexpr int kLandingCollision = 2;
}  // namespace

void ThrowableItem::Awake() { rigidbody = GetComponent<sh::Rigidbody>(); }

void ThrowableItem::Action(bool ghost) {
  if (!ghost) return;
  if (!rigidbody) rigidbody = &GetGameObject().AddComponent<sh::Rigidbody>();
  collisionCount = 0;
  const sh::Transform& transform = GetTransform();
  rigidbody->AddForce(throwForce * (glm::vec3(0.f, 1.f, 0.f) + transform.Forward()), sh::ForceMode::Impulse);
  rigidbody->AddTorque(transform.Right() * throwForce * 0.5f, sh::ForceMode::Impulse);
}

void ThrowableItem::OnCollisionEnter(const sh::Collision& collision) {
  (void)collision;
  ++collisionCount;
  // Every peer lands its own copy; only the owner of the item's view (the host) tells the others,
  // so each peer hears the impact once and one peer destroys a crashable item.
  if (collisionCount < kLandingCollision || !IsMine()) return;
  if (collisionCount == kLandingCollision) Rpc(&ThrowableItem::PlayImpactSound, sh::NetTarget::All);
  if (isCrashable && !crash_) crash_ = StartRoutine(IDestroyWhenAtRest());
}

void ThrowableItem::PlayImpactSound() {
  AudioManager* audio = AudioManager::instance(GetRuntime());
  sh::AudioSource* source = Source();
  if (!audio || !source || !impactSound) return;
  audio->PlaySound(impactSound.Get(), *source);
}

sh::Routine ThrowableItem::IDestroyWhenAtRest() {
  co_await sh::WaitUntil([this] { return !rigidbody || rigidbody->IsAtRest(); });
  sh::NetObjects::For(GetRuntime()).Destroy(GetGameObject());
}
