#pragma once
// Every scene change of the game goes through here: a scene packaged with the game loads by name;
// any other comes from the downloaded content as "Scenes/<name>", with a warning saying so.

#include <string_view>

namespace sh {
class Runtime;
}

class SceneLoader {
 public:
  // Replaces the current scene (at the end of the frame when asked for during one). False, logged,
  // when the runtime has no SceneManager or the packaged scene cannot be read.
  static bool LoadScene(sh::Runtime& runtime, std::string_view sceneName);
};
