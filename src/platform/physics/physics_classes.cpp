/*
 * Registers each physics component type with the class registry through one template call per
 * type, so a type without a line here is not registered by this function.
 */
#include "platform/physics/physics_classes.h"

#include "platform/core/class_registry.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"

namespace sh {

void RegisterPhysicsClasses(ClassRegistry& classes) {
  classes.Register<BoxCollider>();
  classes.Register<SphereCollider>();
  classes.Register<CapsuleCollider>();
  classes.Register<MeshCollider>();
  classes.Register<CharacterController>();
  classes.Register<Rigidbody>();
}

}  // namespace sh
