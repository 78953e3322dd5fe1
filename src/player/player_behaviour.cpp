/*
 * Turns a networked player object into either a playable first-person player or a skin that others
 * see, and runs its lights, panic and blur. Start prepares what both need, then a routine waits
 * one frame and branches on ownership: the owner's copy gets its HUD, phrase panel and controller
 * initialised, while another peer's copy loses the owner's parts and is dressed in a skin.
 * Dressing fills the animator, voice source, voice name and last position on which the walking
 * loop and the phrase and death code rely. The blur and panic parts work on state found or
 * injected earlier and check for its absence.
 */
#include "player/player_behaviour.h"

#include "flow/skin_data.h"
#include "location/room_manager.h"
#include "persistence/save_manager.h"
#include "platform/assets/asset_store.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_mixer.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/netview/net_objects.h"
#include "platform/physics/physics.h"
#include "platform/ui/canvas.h"
#include "player/hand_point.h"
#include "player/phrase_container.h"
#include "player/player_controller.h"
#include "player/player_ui.h"
#include "tools/inventory.h"

SH_DESCRIBE(PlayerBehaviour) {
  SH_INJECT(injector);
  SH_INJECT(roomManager);
  SH_FIELD(_playerUI);
  SH_FIELD(phraseContainer);
  SH_FIELD(currentPlayer);
  SH_FIELD(inventory);
  SH_FIELD(camera);
  SH_FIELD(cucumber);
  SH_FIELD(headLight);
  SH_FIELD(flashLight);
  SH_FIELD(_playerSex);
  SH_METHOD(ApplyBlurEffect);
  SH_METHOD(OnSyncSaidPhrase);
  SH_METHOD(SaidPhraseToMasterGhost);
}

namespace {

// About 13 looks a second.
constexpr float kAnimationPeriod = 0.075f;  // real seconds between two looks at the remote player
// The square of 0.00001 units, compared with a squared distance so that no root is needed.
constexpr float kMovedSquared = 1e-10f;

// The room member that owns `view` (the local player offline); null when the session has none.
const sh::NetPlayer* OwnerOf(sh::Runtime& runtime, const sh::NetView& view) {
  const sh::NetSession* session = sh::NetObjects::For(runtime).Session();
  if (!session) return nullptr;
  // The listed owner wins. The fallback covers only a view that is ours, so a remote view with an
  // unlisted owner gives null and callers must handle that.
  if (const sh::NetPlayer* owner = session->FindPlayer(view.OwnerActor())) return owner;
  return view.IsMine() ? &session->LocalPlayer() : nullptr;
}

}  // namespace

PlayerBehaviour::PlayerBehaviour() = default;
// Defined here because the header only forward-declares SkinDataBase, and the unique_ptr needs the
// complete type to delete it.
PlayerBehaviour::~PlayerBehaviour() = default;

void PlayerBehaviour::Start() {
  if (!View()) {
    GetRuntime().Log().Warning("PlayerBehaviour '{0}' has no NetView: it is nobody's player and stays as placed", Name());
    return;
  }
  // Players pass through players: doorways are 0.9 m wide, and another peer's copy, a little
  // behind where its owner is, must never wall anyone in.
  sh::Physics& physics = sh::Physics::Of(GetRuntime());
  // Covers all four pairs of the two layers, same-layer ones included, so a death that moves a
  // player to the spectator layer needs no new collision setup.
  for (int a : {kPlayerLayer, kSpectatorLayer})
    for (int b : {kPlayerLayer, kSpectatorLayer}) physics.IgnoreLayerCollision(a, b);
  FindPostProcessing();
  skinDataBase = std::make_unique<SkinDataBase>(GetRuntime());
  // Must come before IStart, because DressInSkin uses skinDataBase without a null check.
  skinDataBase->LoadSkins();
  StartRoutine(IStart());
}

// The scene's volume is the one tagged for it; a scene that did not tag its volume still has one.
void PlayerBehaviour::FindPostProcessing() {
  sh::Scene& scene = GetScene();
  if (sh::GameObject* tagged = scene.FindWithTag(kPostProcessingTag)) {
    // A tagged object without the component leaves this null, which sends the search on to the
    // lookup by type.
    postProcessingVolume = tagged->GetComponent<sh::PostProcessVolume>();
  }
  if (!postProcessingVolume) postProcessingVolume = scene.FindObjectOfType<sh::PostProcessVolume>();
  if (!postProcessingVolume) GetRuntime().Log().Error("PostProcessing Volume not found!");
}

sh::Routine PlayerBehaviour::IStart() {
  co_await sh::NextFrame();
  // Ownership is read after the wait, so the path follows the owner at that moment, not at Start.
  if (IsMine()) {
    StartLocal();
  } else {
    StartRemote();
  }
}

// ---- the owner's first-person player

void PlayerBehaviour::StartLocal() {
  sh::Log& log = GetRuntime().Log();
  if (!injector) log.Error("PlayerBehaviour '{0}': no injector; the HUD and controller start without services", Name());
  if (PlayerUI* ui = playerUI()) {
    if (injector) injector->Inject(ui);
    ui->Init();
  }
  if (phraseContainer) {
    // The authored voice is only the fallback. The owner's property goes to the phrase panel and
    // leaves _playerSex as it was.
    std::string voice = _playerSex;
    const sh::NetView* view = View();
    const sh::NetPlayer* owner = view ? OwnerOf(GetRuntime(), *view) : nullptr;
    if (std::optional<std::string> sex = owner ? owner->GetString(SaveManager::playerSexKey) : std::nullopt) {
      voice = *sex;
    } else {
      log.Warning("PlayerBehaviour '{0}': no \"PlayerSex\" property; the phrases use the voice \"{1}\"", Name(), voice);
    }
    phraseContainer->Init(voice);
    phraseContainer->onPhraseSaid.Add(this, &PlayerBehaviour::OnLocalPlayerSaidPhrase);
  }
  if (currentPlayer) {
    // Injection precedes Init because the controller's Init reads the sensitivity through the
    // injected save manager, and without one turns to the stored preference.
    if (injector) injector->Inject(currentPlayer.Get());
    currentPlayer->Init();
  }
}

// ---- another peer's player, as everyone else sees it

void PlayerBehaviour::StartRemote() {
  // Stripping comes first so that its sweep of the children for listeners and canvases does not
  // meet the new skin, which hangs below this object too.
  StripOwnersParts();
  DressInSkin();
  if (animator) StartRoutine(IAnimation());
}

void PlayerBehaviour::StripOwnersParts() {
  sh::Scene& scene = GetScene();
  for (const sh::Ref<sh::GameObject>* part : {&headLight, &flashLight, &camera, &cucumber})
    if (*part) scene.Destroy(**part);
  if (currentPlayer) scene.Destroy(*currentPlayer);
  if (PlayerUI* ui = playerUI()) scene.Destroy(*ui);
  // A listener loses just the component and its object stays; a canvas goes together with its
  // whole object.
  for (sh::AudioListener* listener : GetComponentsInChildren<sh::AudioListener>(true)) scene.Destroy(*listener);
  for (sh::Canvas* canvas : GetComponentsInChildren<sh::Canvas>(true)) scene.Destroy(canvas->GetGameObject());
}

void PlayerBehaviour::DressInSkin() {
  sh::Runtime& runtime = GetRuntime();
  sh::Log& log = runtime.Log();
  const sh::NetView* view = View();
  const sh::NetPlayer* owner = view ? OwnerOf(runtime, *view) : nullptr;
  // No owner or no skin property both become -1, which is looked up like any other id.
  const int skinId = owner ? owner->GetInt(SaveManager::skinKey).value_or(-1) : -1;
  const sh::GameObject* skinTemplate = skinDataBase->GetSkinByID(skinId);
  if (!skinTemplate) {
    // Leaving here keeps animator and syncAudioSource empty: StartRemote then starts no animation
    // loop and SyncSayPhrase logs instead of playing.
    log.Error("PlayerBehaviour '{0}': no skin {1} for its owner; the player stays unseen", Name(), skinId);
    return;
  }
  sh::Transform& body = GetTransform();
  // As a child of the body the holder carries the skin along, until SyncDeath unparents the skin.
  sh::GameObject& holder = GetScene().CreateGameObject("PlayerSkin", &body);
  holder.GetTransform().SetPositionAndRotation(body.Position(), body.Rotation());
  skin = &GetScene().Instantiate(*skinTemplate, body.Position(), body.Rotation(), &holder.GetTransform());

  if (const SkinData* data = skin->GetComponent<SkinData>()) {
    // SyncSayPhrase picks the clip folder by this value, so on a remote copy the voice follows the
    // skin.
    _playerSex = data->sex();
    if (sh::Transform* head = data->head()) {
      syncAudioSource = &head->GetGameObject().AddComponent<sh::AudioSource>();
      syncAudioSource->minDistance = 0.5f;
      syncAudioSource->maxDistance = 2.f;
      syncAudioSource->spatialBlend = 1.f;
      syncAudioSource->volume = 0.75f;
      if (sh::AssetStore* store = sh::AssetStore::Of(runtime)) {
        syncAudioSource->output = {store->Load<sh::AudioMixer>("AudioMixer/_Mixer"), "SFX"};
      }
    } else {
      log.Error("PlayerBehaviour '{0}': skin '{1}' has no head; its phrases are not heard", Name(), skin->Name());
    }
  }
  if (sh::Transform* anchor = hand()) {
    if (HandPoint* point = skin->GetComponentInChildren<HandPoint>(true)) {
      // Moves the inventory's own anchor, so whatever hangs on it follows the skin's hand. The
      // zero offset and identity rotation (w comes first) put it exactly on the HandPoint.
      anchor->SetParent(&point->GetTransform(), false);
      anchor->SetLocalPositionAndRotation(glm::vec3(0.f), glm::quat(1.f, 0.f, 0.f, 0.f));
    } else {
      log.Error("PlayerBehaviour '{0}': skin '{1}' has no HandPoint; tools float where its hand would be", Name(),
                skin->Name());
    }
  }
  animator = skin->GetComponentInChildren<sh::Animator>(true);
  // Without this the first look would measure from the origin and report a standing player as
  // walking.
  previousPosition = body.Position();
}

sh::Routine PlayerBehaviour::IAnimation() {
  while (!isDead) {
    co_await sh::WaitRealSeconds(kAnimationPeriod);
    // Checked again because death or the loss of the skin may come during the wait.
    if (isDead || !animator) break;
    const glm::vec3 position = GetTransform().Position();
    const glm::vec3 moved = position - previousPosition;
    animator->SetBool("HasTool", hasTool());
    // At 2 units per second, 0.075 s covers 0.15 units, or 0.0225 squared, far above the
    // threshold; an unchanged position gives 0.
    animator->SetBool("IsWalking", glm::dot(moved, moved) >= kMovedSquared);
    previousPosition = position;
  }
}

// ---- the hand slot

sh::Transform* PlayerBehaviour::hand() const {
  sh::GameObject* anchor = inventory ? inventory->hand() : nullptr;
  return anchor ? &anchor->GetTransform() : nullptr;
}

bool PlayerBehaviour::hasTool() const { return inventory && inventory->hasTool(); }

// ---- lights, panic, blur

void PlayerBehaviour::SetFlashLight() {
  if (flashLight) flashLight->SetActive(!flashLight->ActiveSelf());
}

void PlayerBehaviour::DisableFlashLight() {
  if (flashLight) flashLight->SetActive(false);
}

void PlayerBehaviour::TryDoPanic() {
  if (isDead) return;
  if (!roomManager) {
    GetRuntime().Log().Warning("PlayerBehaviour '{0}': no room manager; it cannot tell the house, so no panic", Name());
    return;
  }
  if (!roomManager->IsInHouse(GetTransform().Position())) return;
  // Set even when there is no HUD to show it, so isPanicking does not depend on the UI.
  panicking_ = true;
  if (PlayerUI* ui = playerUI()) ui->DoPanic();
}

// Has no conditions, unlike TryDoPanic, so a panic can be ended after the player left the house or
// died.
void PlayerBehaviour::StopPanic() {
  panicking_ = false;
  if (PlayerUI* ui = playerUI()) ui->StopPanic();
}

void PlayerBehaviour::ApplyBlurEffect() {
  sh::Log& log = GetRuntime().Log();
  log.Info("Attempting to apply blur effect.");
  // Silent, since FindPostProcessing has already logged the missing volume.
  if (!postProcessingVolume) return;
  sh::DepthOfField* depthOfField = postProcessingVolume->GetDepthOfField();
  if (!depthOfField) {
    log.Error("Depth of Field is not found in the post-processing profile; the blur is not applied.");
    return;
  }
  depthOfField->active = true;
  log.Info("Blur effect applied.");
  StartRoutine(IBlur());
}

sh::Routine PlayerBehaviour::IBlur() {
  co_await sh::WaitSeconds(1.f);
  sh::Log& log = GetRuntime().Log();
  log.Info("Attempting to deactivate blur effect.");
  // Fetched anew after the second's wait, so no pointer into the profile is held across it.
  sh::DepthOfField* depthOfField = postProcessingVolume ? postProcessingVolume->GetDepthOfField() : nullptr;
  if (!depthOfField) {
    log.Error("Depth of Field is not found in the post-processing profile; the blur is not deactivated.");
    co_return;
  }
  depthOfField->active = false;
  log.Info("Blur effect deactivated.");
}
