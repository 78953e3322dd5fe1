#include "ghost/secret_room_state.h"

#include "ghost/ghost.h"

void SecretRoomState::Start(Ghost& ghost) { watch_ = ghost.StartRoutine(ICheckAllPlayersDead(&ghost)); }

void SecretRoomState::Stop(Ghost& ghost) {
  if (watch_) ghost.StopRoutine(watch_);
}

// Once a second from a second after entry; it asks for the end once and ends.
sh::Routine SecretRoomState::ICheckAllPlayersDead(Ghost* ghost) {
  co_await sh::WaitSeconds(1.f);
  while (ghost->AnyPlayerAlive()) co_await sh::WaitSeconds(1.f);
  ghost->RequestMissionEnd();
}
