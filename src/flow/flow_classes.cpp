/*
 * Enters the flow's classes in a class registry, grouped by the part of the game they serve. The
 * types are passed as template arguments, which is why their headers are included here, while the
 * function's own header gets by with a forward declaration of the registry. Nothing is kept
 * between calls; the registry passed in holds the result.
 */
#include "flow/flow_classes.h"

#include "flow/character_menu_initer.h"
#include "flow/character_selection.h"
#include "flow/content_loader.h"
#include "flow/game_initer.h"
#include "flow/key_shortcut.h"
#include "flow/location_initer.h"
#include "flow/multiplayer_hub.h"
#include "flow/multiplayer_start_screen_initer.h"
#include "flow/multiplayer_teams_manager.h"
#include "flow/network_initializer.h"
#include "flow/players_room.h"
#include "flow/room_visibility_ticker.h"
#include "flow/settings_window.h"
#include "flow/skin_data.h"
#include "flow/start_screen_initer.h"
#include "flow/team_connecter.h"
#include "flow/team_hub_presenter.h"
#include "platform/core/class_registry.h"

// Call this before making a GameDevice, whose Start loads the first scene. A new flow class needs
// its header above and a Register line here.
void RegisterFlowClasses(sh::ClassRegistry& classes) {
  // The start screen, character creation and settings.
  classes.Register<GameIniter>();
  classes.Register<StartScreenIniter>();
  classes.Register<CharacterMenuIniter>();
  classes.Register<CharacterSelection>();
  classes.Register<SkinData>();
  classes.Register<SettingsWindow>();
  classes.Register<KeyShortcut>();
  // The lobby.
  classes.Register<NetworkInitializer>();
  classes.Register<TeamConnecter>();
  classes.Register<TeamHubPresenter>();
  classes.Register<RoomVisibilityTicker>();
  classes.Register<PlayersRoom>();
  classes.Register<MultiplayerStartScreenIniter>();
  classes.Register<MultiplayerTeamsManager>();
  classes.Register<MultiplayerHub>();
  // The mission bootstrap.
  classes.Register<LocationIniter>();
  // Content download.
  classes.Register<ContentLoader>();
  // The mission's bootstrap.
  classes.Register<LocationIniter>();
}
