/*
 * Sets up the start screen once and turns its buttons into scene loads. Init, called from outside
 * or at the end of the first-load wait, registers the shared objects for injection, adds the
 * listeners and shows the saved statistics. Single play and the tutorial both run ILoadMission,
 * which enters an offline room before it loads a scene. Multiplayer sets waitingForLobby_ and
 * connects; the connection events then either load the hub or close the loading window and show a
 * message.
 */
#include "flow/start_screen_initer.h"

#include "core/scene_loader.h"
#include "flow/game_settings.h"
#include "flow/web_page_opener.h"
#include "platform/core/runtime.h"
#include "platform/prefs/prefs_store.h"
#include "tutorial/tutorial_scene.h"

SH_DESCRIBE(StartScreenIniter) {
  SH_FIELD(canvas);
  SH_FIELD(windowsManager);
  SH_FIELD(loadingPanel);
  SH_FIELD(settingsButton);
  SH_FIELD(multiplayerPlayButton);
  SH_FIELD(singlePlayButton);
  SH_FIELD(feedbackButton);
  SH_FIELD(experienceText);
  SH_FIELD(levelText);
  SH_FIELD(coinsText);
  SH_FIELD(connectionText);
  SH_FIELD(tutorialButton);
  SH_FIELD(tutorialOffer);
  SH_FIELD(tutorialOfferButton);
  SH_FIELD(skipTutorialButton);
  SH_FIELD(scenes);
}

SaveManager& StartScreenIniter::saveManager() {
  // Made on first use, so callers do not depend on Init having run; injection and the statistics
  // share this one instance.
  if (!saveManager_) saveManager_ = std::make_unique<SaveManager>(GetRuntime());
  return *saveManager_;
}

void StartScreenIniter::Start() {
  // With a loading panel, Init waits for the routine's 8 seconds; without one, nothing here calls
  // it.
  if (firstLoad && loadingPanel) StartRoutine(IFirstLoad());
}

sh::Routine StartScreenIniter::IFirstLoad() {
  loadingPanel->SetActive(true);
  co_await sh::WaitSeconds(firstLoadSeconds);
  // Tested again because the panel may have been destroyed during the wait.
  if (loadingPanel) loadingPanel->SetActive(false);
  firstLoad = false;
  Init();
}

void StartScreenIniter::Init() {
  // A second pass would add every listener twice, and one click would then start two loads.
  if (initialised_) return;
  initialised_ = true;
  injector_.Add(windowsManager.Get());
  injector_.Add(&injector_);
  injector_.Add(canvas.Get());
  injector_.Add(&saveManager());
  // Comes after the four Add calls, so all of those objects are registered when the windows
  // manager's own needs are filled.
  injector_.Inject(windowsManager.Get());

  multiplayer = GetComponent<NetworkInitializer>();
  if (multiplayer) {
    // Drops a connection left from an earlier visit. The listeners are added afterwards, so
    // anything raised during this call does not reach them.
    multiplayer->Disconnect();
    multiplayer->OnConnectingFailed.Add(this, [this] { ConnectingFailed(); });
    multiplayer->OnConnectedToServer.Add(this, [this] {
      // The flag limits this to a connection the player asked for in MultiplayerStart; any other
      // one leaves the start screen in place.
      if (waitingForLobby_) SceneLoader::LoadScene(GetRuntime(), "MultiplayerHub");
    });
  } else {
    GetRuntime().Log().Error("StartScreenIniter '{0}': no NetworkInitializer on its object", Name());
  }
  if (settingsButton) settingsButton->onClick.Add(this, [this] { windowsManager->Open(WindowType::SettingsWindow); });
  if (multiplayerPlayButton) multiplayerPlayButton->onClick.Add(this, [this] { MultiplayerStart(); });
  if (singlePlayButton) singlePlayButton->onClick.Add(this, [this] { SinglePlay(); });
  if (feedbackButton) feedbackButton->onClick.Add(this, [this] { OpenStorePage(); });
  if (tutorialButton) tutorialButton->onClick.Add(this, [this] { PlayTutorial(); });
  if (tutorialOfferButton) tutorialOfferButton->onClick.Add(this, [this] { PlayTutorial(); });
  if (skipTutorialButton) skipTutorialButton->onClick.Add(this, [this] { CloseTutorialOffer(); });
  if (tutorialOffer) tutorialOffer->SetActive(ShouldOfferTutorial());
  saveManager().SetInGameStatus(false);
  ShowStatistics();
  if (connectionText) connectionText->SetText("");
}

void StartScreenIniter::ShowStatistics() {
  const SaveManager::PlayerData player = saveManager().GetPlayerData();
  if (experienceText) experienceText->SetText("XP: " + std::to_string(player.experience));
  if (levelText) levelText->SetText("Level: " + std::to_string(player.level));
  if (coinsText) coinsText->SetText("Coins: " + std::to_string(player.coins));
}

void StartScreenIniter::SinglePlay() {
  // An empty list has to stop here, as ILoadMission would otherwise draw from the range 0 to -1.
  if (!multiplayer || scenes.empty()) return;
  loading_ = windowsManager->Open(WindowType::LoadingScreen, std::string("Loading"));
  // The empty name tells ILoadMission to draw one of the scenes; the tutorial passes its name
  // instead.
  StartRoutine(ILoadMission({}));
}

void StartScreenIniter::PlayTutorial() {
  // Playing counts as an answer to the offer, also from the tutorial's own button, so the offer
  // will not appear on later visits.
  CloseTutorialOffer();
  if (!multiplayer) return;
  loading_ = windowsManager->Open(WindowType::LoadingScreen, std::string("Loading"));
  StartRoutine(ILoadMission(std::string(kTutorialScene)));
}

bool StartScreenIniter::ShouldOfferTutorial() {
  sh::PrefsStore* prefs = sh::PrefsStore::Of(GetRuntime());
  // The key's presence is what counts, not its value. Saved player data must exist before the
  // experience below is read, so someone who has no character yet gets no offer.
  if (!prefs || prefs->HasKey(kTutorialOfferedKey) || !saveManager().playerDataExists()) return false;
  return saveManager().GetPlayerData().experience == 0;
}

// Offered once: whatever the answer, the start screen keeps the tutorial's own button.
void StartScreenIniter::CloseTutorialOffer() {
  if (sh::PrefsStore* prefs = sh::PrefsStore::Of(GetRuntime())) prefs->SetInt(kTutorialOfferedKey, 1);
  if (tutorialOffer) tutorialOffer->SetActive(false);
}

// The mission loads in one long frame: the loading window is drawn first, so the player sees it
// instead of a start screen that stops answering.
sh::Routine StartScreenIniter::ILoadMission(std::string scene) {
  // The routine takes the scene name by value, so its frame owns the text across this wait, after
  // the caller's argument is gone.
  co_await sh::NextFrame();
  if (!multiplayer->Offline()) {
    GetRuntime().Log().Warning("StartScreenIniter: the offline room was refused");
    co_return;
  }
  // Single play draws its mission scene now, after the offline room's name.
  if (scene.empty()) {
    // Both ends are included, hence the minus one: with three scenes k is 0, 1 or 2.
    const int k = GetRuntime().Random().RangeInclusive(0, static_cast<int>(scenes.size()) - 1);
    scene = scenes[static_cast<std::size_t>(k)];
  }
  SceneLoader::LoadScene(GetRuntime(), scene);
}

void StartScreenIniter::MultiplayerStart() {
  if (!multiplayer) return;
  if (connectionText) connectionText->SetText("");
  loading_ = windowsManager->Open(WindowType::LoadingScreen, std::string("Connecting"));
  // Set, like loading_, before Connect, so that even an answer raised during the call finds the
  // flag and the window to close.
  waitingForLobby_ = true;
  multiplayer->Connect();
}

void StartScreenIniter::OpenStorePage() {
  WebPageOpener::Open(GetRuntime(), GameSettings(GetRuntime()).StorePageAddress());
}

// Nobody answered: the player is told and can try again or play alone.
void StartScreenIniter::ConnectingFailed() {
  // Cleared so that a connection made later by other means does not load the hub.
  waitingForLobby_ = false;
  if (Window* window = loading_.Get()) window->Close();
  loading_.Reset();
  if (connectionText)
    connectionText->SetText("No answer from the room server at " + GameSettings(GetRuntime()).ServerAddress() +
                            ". Check the address in the settings.");
}
