#pragma once
// Animation reaches materials through their renderer: a clip's property "material.<name>" on a
// MeshRenderer is the float parameter <name> of its first material ("material.amplitude"), and
// "material.<name>.r" (.g, .b, .a) one channel of a colour parameter ("material._EmissionColor.r").
// The RenderSystem registers this with the runtime's AnimationBindings when it is made.

namespace sh {

class Runtime;

void RegisterMaterialBindings(Runtime& runtime);

}  // namespace sh
