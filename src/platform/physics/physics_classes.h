#pragma once
// The physics module's component classes, for the runtime's class registry (scene files name them).

namespace sh {

class ClassRegistry;

// BoxCollider, SphereCollider, CapsuleCollider, MeshCollider, CharacterController, Rigidbody.
void RegisterPhysicsClasses(ClassRegistry& classes);

}  // namespace sh
