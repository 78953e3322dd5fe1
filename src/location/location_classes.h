#pragma once
// The location's classes that scene files name: rooms and hiding places, the room manager, doors,
// light switches, throwable things, the light manager and its lighting sets, and the network side of
// the interactable objects.

namespace sh {
class ClassRegistry;
}

void RegisterLocationClasses(sh::ClassRegistry& classes);
