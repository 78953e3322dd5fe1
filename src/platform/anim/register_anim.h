#pragma once
// The animation module's classes, registered once by whoever sets a runtime up.

namespace sh {

class ClassRegistry;

// Animator (component), AnimationClip and AnimatorController (data records).
void RegisterAnimClasses(ClassRegistry& classes);

}  // namespace sh
