// Uses of component classes that must not compile (each under its own CHECK_ macro), and a control
// that must, so a failure is known to come from the checks and not the set-up. The control also
// holds the component headers to the JSON library's forward declarations.

#include "platform/assets/asset_store.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/event.h"
#include "platform/core/runtime.h"

#if defined(CHECK_CONTROL) && defined(INCLUDE_NLOHMANN_JSON_HPP_)
#error "the JSON library reached the component headers"
#endif

namespace {

class DescribedDoor : public sh::Behaviour {
  SH_CLASS_INLINE(DescribedDoor, sh::Behaviour)
  int id = 0;
  static void Describe(sh::ClassBuilder<DescribedDoor>& d) { SH_FIELD(id); }
};

class SecretDoor : public DescribedDoor {  // forgot its macro: it would load and copy as a door
 public:
  bool hidden = true;
};

class BareBehaviour : public sh::Behaviour {};  // no macro at all

#if defined(CHECK_RAW_OBJECT_INJECT)
class SoundBoard : public sh::Behaviour {
  SH_CLASS_INLINE(SoundBoard, sh::Behaviour)
};
class ResultsWindow : public sh::Behaviour {
  SH_CLASS_INLINE(ResultsWindow, sh::Behaviour)
  SoundBoard* sounds = nullptr;  // would dangle once the board is destroyed
  static void Describe(sh::ClassBuilder<ResultsWindow>& d) { SH_INJECT(sounds); }
};
#endif

}  // namespace

void Uses(sh::Runtime& runtime, sh::GameObject& object, DescribedDoor& door) {
#if defined(CHECK_CONTROL)
  object.AddComponent<DescribedDoor>().id = 3;  // and what follows the macro is public
  runtime.ActiveScene().Instantiate(door);
  runtime.Classes().Register<DescribedDoor>();
#elif defined(CHECK_ADD_INHERITED)
  object.AddComponent<SecretDoor>();
#elif defined(CHECK_ADD_BARE)
  object.AddComponent<BareBehaviour>();
#elif defined(CHECK_COPY)
  runtime.ActiveScene().Instantiate(static_cast<const SecretDoor&>(static_cast<sh::Behaviour&>(door)));
#elif defined(CHECK_REGISTER)
  runtime.Classes().Register<SecretDoor>();
#elif defined(CHECK_RAW_OBJECT_INJECT)
  (void)ResultsWindow::StaticClass();
#else
#error "name a CHECK_ case"
#endif
  (void)runtime, (void)object, (void)door;
}
