#pragma once
// A small display of seven-segment cells on a tool's face (the thermometer's reading, the photo
// camera's counter), built of lit boxes so it sits in the scene like any surface: hidden behind
// walls, seen in photographs. Cells run along the object's +X and face its -Z. It shows digits,
// '-', '/' and ' ', with '.' lighting the point of the cell before it; text is right-aligned and
// what does not fit is cut from the left.

#include <string>
#include <vector>

#include "platform/core/behaviour.h"

namespace sh {
class Material;
class MeshRenderer;
}  // namespace sh

class SegmentDisplay : public sh::Behaviour {
  SH_CLASS(SegmentDisplay, sh::Behaviour)

  // Authored.
  int cells = 4;
  float cellHeight = 0.02f;  // metres
  sh::Ref<sh::Material> litMaterial;
  std::string text;  // shown from the start

  const std::string& GetText() const { return text; }
  void SetText(std::string shown);
  // How many segments are lit now (for a glance in tests and bots).
  int LitSegments() const;

 protected:
  void Awake() override;

 private:
  struct Cell {
    std::vector<sh::Ref<sh::MeshRenderer>> segments;  // a..g, the point, the slash
  };
  void Build();
  void Refresh();

  std::vector<Cell> cells_;
};
