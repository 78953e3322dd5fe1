// PlayerBehaviour: death. The owner's peer drops the held tool, plays the dying screen and then
// leaves the player walking the house as a spectator in a grey fog with the HUD's tool, phrase and
// journal controls gone, beside its own corpse; every other peer lets the skin fall where the
// player died.
#include "flow/skin_data.h"
#include "ghost/screamer_scene.h"
#include "persistence/save_manager.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/netview/net_objects.h"
#include "platform/render/render_settings.h"
#include "player/player_behaviour.h"
#include "player/player_ui.h"
#include "tools/inventory.h"

namespace {

constexpr sh::Color kSpectatorFogColor{0.5f, 0.5f, 0.5f, 1.f};
constexpr float kSpectatorFogEnd = 10.f;
constexpr float kSpectatorFogDensity = 0.15f;

// The grey view of a dead player; a scene that had no fog settings gets some.
void MakeSpectatorFog(sh::Scene& scene) {
  std::vector<sh::RenderSettings*> settings = scene.FindObjectsOfType<sh::RenderSettings>();
  if (settings.empty()) {
    sh::RenderSettings& made = scene.CreateGameObject("SpectatorFog").AddComponent<sh::RenderSettings>();
    made.fog = true;
    settings.push_back(&made);
  }
  for (sh::RenderSettings* fog : settings) {
    fog->fogColor = kSpectatorFogColor;
    fog->fogEndDistance = kSpectatorFogEnd;
    fog->fogDensity = kSpectatorFogDensity;
  }
}

}  // namespace

void PlayerBehaviour::SyncDeath() {
  StopAllRoutines();
  if (animator) animator->SetTrigger("Death");
  if (skin) skin->GetTransform().SetParent(nullptr, true);
  GetGameObject().SetLayer(kSpectatorLayer);  // a spectator on every peer
}

void PlayerBehaviour::LocalDeath() {
  sh::Runtime& runtime = GetRuntime();
  sh::Scene& scene = GetScene();
  screamerScene = scene.FindObjectOfType<ScreamerScene>(true);
  if (deathListener_ != 0 && screamerScene) screamerScene->onScreamerEnd.Remove(deathListener_);
  if (screamerScene) deathListener_ = screamerScene->onScreamerEnd.Add(this, [this] { OnDeathComplete(); });
  panicking_ = false;
  DropHeldTool();
  if (camera) camera->SetActive(false);
  if (PlayerUI* ui = playerUI()) ui->SetUIEnabled(false);
  if (screamerScene) {
    screamerScene->Screamer();
  } else {
    runtime.Log().Warning("PlayerBehaviour '{0}': no dying screen in the scene; the spectator view follows at once", Name());
  }

  SkinDataBase skins(runtime);
  skins.LoadSkins();
  const sh::NetSession* session = sh::NetObjects::For(runtime).Session();
  const int skinId = session ? session->LocalPlayer().GetInt(SaveManager::skinKey).value_or(-1) : -1;
  if (const sh::GameObject* corpse = skins.GetSkinByID(skinId)) {
    const sh::Transform& body = GetTransform();
    playerDeadSkin = &scene.Instantiate(*corpse, body.Position(), body.Rotation());
    if (sh::Animator* fall = playerDeadSkin->GetComponentInChildren<sh::Animator>(true)) fall->SetTrigger("Death");
  }
  if (!screamerScene) OnDeathComplete();
}

void PlayerBehaviour::OnDeathComplete() {
  if (screamerScene && deathListener_ != 0) screamerScene->onScreamerEnd.Remove(deathListener_);
  deathListener_ = 0;
  if (camera) camera->SetActive(true);
  if (PlayerUI* ui = playerUI()) {
    ui->SetUIEnabled(true);
    ui->DisableUIElements();
  }
  MakeSpectatorFog(GetScene());
  GetGameObject().SetLayer(kSpectatorLayer);
}

// The drop reaches every peer through the inventory, as the player's own drop does.
void PlayerBehaviour::DropHeldTool() {
  if (inventory) inventory->TryDrop();
}
