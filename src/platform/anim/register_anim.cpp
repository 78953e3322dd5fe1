/*
 * Registers the module's component and its two data classes with whichever registry the caller
 * passes in.
 */
#include "platform/anim/register_anim.h"

#include "platform/anim/animation_clip.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/core/class_registry.h"

namespace sh {

void RegisterAnimClasses(ClassRegistry& classes) {
  classes.Register<Animator>();
  classes.Register<AnimationClip>();
  classes.Register<AnimatorController>();
}

}  // namespace sh
