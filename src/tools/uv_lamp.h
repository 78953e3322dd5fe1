#pragma once
// The UV lamp: a light switched on and off by its use. The ghost's hand print (a UVVisible thing)
// shows only where a lamp that is on shines on it: within its light's reach and cone, with nothing
// solid in between.

#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/behaviour.h"
#include "tools/tool_item.h"

namespace sh {
class MeshRenderer;
}

class UVLamp : public ToolItem {
  SH_CLASS(UVLamp, ToolItem)

  // Authored: the lamp's light object (a spot light, or a Light below it).
  sh::Ref<sh::GameObject> light;

  std::string objectName() const override { return isLocked() ? "UV flashlight locked" : "UV flashlight"; }

  // Remote call of every peer: switches the light.
  void Use() override;
  // The lamp is on and its light falls on `point`.
  bool Lights(const glm::vec3& point) const;

 protected:
  void Start() override;
};

// Something that shows only in ultraviolet light: its renderers (its own and its children's) are
// drawn only while some UV lamp lights its position.
class UVVisible : public sh::Behaviour {
  SH_CLASS(UVVisible, sh::Behaviour)

  bool visible() const { return visible_; }

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  void Show(bool visible);

  std::vector<sh::Ref<sh::MeshRenderer>> renderers_;
  bool visible_ = true;
};
