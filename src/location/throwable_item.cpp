#include "location/throwable_item.h"

#include <glm/geometric.hpp>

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
// How fast a thrown item must move into what it meets for the meeting to be its landing (m/s).
constexpr float kLandingSpeed = 0.25f;

// The item moves into what it meets, rather than lying on it or leaving it (the surface it rested on
// when it was thrown).
bool MovesInto(const sh::Collision& collision) {
  if (collision.contacts.empty()) return glm::length(collision.relativeVelocity) > kLandingSpeed;
  for (const sh::ContactPoint& contact : collision.contacts)
    if (glm::dot(collision.relativeVelocity, contact.normal) < -kLandingSpeed) return true;
  return false;
}
}  // namespace

void ThrowableItem::Awake() { rigidbody = GetComponent<sh::Rigidbody>(); }

void ThrowableItem::Action(bool ghost) {
  if (!ghost) return;
  if (!rigidbody) rigidbody = GetComponent<sh::Rigidbody>();
  if (!rigidbody) rigidbody = &GetGameObject().AddComponent<sh::Rigidbody>();
  collisionCount = 0;
  thrown_ = true;
  const sh::Transform& transform = GetTransform();
  rigidbody->AddForce(throwForce * (glm::vec3(0.f, 1.f, 0.f) + transform.Forward()), sh::ForceMode::Impulse);
  rigidbody->AddTorque(transform.Right() * throwForce * 0.5f, sh::ForceMode::Impulse);
}

void ThrowableItem::OnCollisionEnter(const sh::Collision& collision) {
  ++collisionCount;
  if (!thrown_ || !MovesInto(collision)) return;
  thrown_ = false;
  // Every peer lands its own copy; only the owner of the item's view (the host) tells the others,
  // so each peer hears the impact once and one peer destroys a crashable item.
  if (!IsMine()) return;
  Rpc(&ThrowableItem::PlayImpactSound, sh::NetTarget::All);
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
