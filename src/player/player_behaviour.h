#pragma once
// The player actor: one networked player object per peer, spawned by the mission bootstrap, with a
// copy of every player on every peer. On its owner's peer it is the first-person player (camera,
// lights, controller, HUD, phrase panel); every other peer strips its copy down to the character
// skin the owner chose ("SkinID"), which walks, holds tools in its hand and speaks in its voice.
// It also carries the player's death (the dying screen and the grey spectator view on the owner's
// peer, the corpse elsewhere), the panic of a hunt, a short blur, and the three hops of a phrase:
// the speaker's peer sends it to every peer, the speaker's peer forwards it to the host, and the
// host's ghost hears it with the speaker's position there.
//
// Remote calls that speak for a player are refused unless the sender owns that player.

#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "core/game_types.h"
#include "core/injector.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/event.h"
#include "platform/netview/net_behaviour.h"
#include "platform/render/post_process.h"

class Inventory;
class PhraseContainer;
class PlayerController;
class PlayerUI;
class RoomManager;
class ScreamerScene;
class SkinDataBase;

class PlayerBehaviour : public sh::NetBehaviour {
  SH_CLASS(PlayerBehaviour, sh::NetBehaviour)

  // The living walk on the player layer, the dead (on every peer) on the spectator layer; both
  // meet the house, neither meets a player.
  static constexpr int kPlayerLayer = 8;
  static constexpr int kSpectatorLayer = 9;
  static constexpr std::string_view kPostProcessingTag = "PostProcessing";

  PlayerBehaviour();
  ~PlayerBehaviour() override;

  // Injected.
  Injection::Injector* injector = nullptr;
  sh::Ref<RoomManager> roomManager;

  // Raised on the host when this player said a phrase, with the player's position then.
  sh::Event<Phrase, glm::vec3> onPlayerSaidPhrase;

  // Authored. The camera, lights, controller, HUD and `cucumber` are the owner's alone.
  sh::Ref<PhraseContainer> phraseContainer;
  sh::Ref<PlayerController> currentPlayer;
  sh::Ref<Inventory> inventory;  // the hand slot
  sh::Ref<sh::GameObject> camera;
  sh::Ref<sh::GameObject> cucumber;
  sh::Ref<sh::GameObject> headLight;
  sh::Ref<sh::GameObject> flashLight;

  bool isDead = false;  // set by the ghost's network side before LocalDeath or SyncDeath

  std::unique_ptr<SkinDataBase> skinDataBase;
  sh::Ref<sh::Animator> animator;  // the remote skin's
  sh::Ref<ScreamerScene> screamerScene;
  sh::Ref<sh::GameObject> skin;  // the remote copy's character
  sh::Ref<sh::AudioSource> syncAudioSource;  // at the skin's head
  sh::Ref<sh::PostProcessVolume> postProcessingVolume;
  sh::Ref<sh::GameObject> playerDeadSkin;  // the owner's own corpse, after death
  glm::vec3 previousPosition{0.f};

  PlayerUI* playerUI() const { return _playerUI.Get(); }
  const std::string& playerSex() const { return _playerSex; }
  // The anchor a held tool sits on: in front of the owner's eyes, in the skin's hand elsewhere.
  sh::Transform* hand() const;
  bool hasTool() const;

  // Death, called by the ghost's network side once isDead is set: SyncDeath on the peers that do
  // not own this player (the corpse falls where the player died), LocalDeath on the owner's.
  void SyncDeath();
  void LocalDeath();

  void SetFlashLight();  // toggles it
  void DisableFlashLight();
  // The hunt's panic, for an alive player in the house only.
  void TryDoPanic();
  void StopPanic();
  // Between a panic that took hold and its stop (the HUD's pulse may fade out a little later).
  bool isPanicking() const { return panicking_; }

  // The local player's phrase button: every peer hears it, the host's ghost gets it.
  void OnLocalPlayerSaidPhrase(Phrase phrase);
  // Plays `player`'s phrase in its voice at its skin's head.
  void SyncSayPhrase(PlayerBehaviour& player, Phrase phrase);

  // Remote calls.
  void ApplyBlurEffect();
  void OnSyncSaidPhrase(Phrase phrase, int playerViewID, const sh::CallInfo& call);
  void SaidPhraseToMasterGhost(Phrase phrase, const sh::CallInfo& call);

 protected:
  void Start() override;

 private:
  sh::Routine IStart();
  void StartLocal();
  void StartRemote();
  void StripOwnersParts();
  void DressInSkin();
  sh::Routine IAnimation();
  void OnDeathComplete();
  void DropHeldTool();
  sh::Routine IBlur();
  void FindPostProcessing();
  bool SentByOwner(const sh::CallInfo& call, const char* what) const;

  // Authored.
  sh::Ref<PlayerUI> _playerUI;
  std::string _playerSex = "Male";

  std::uint64_t deathListener_ = 0;
  bool panicking_ = false;
};
