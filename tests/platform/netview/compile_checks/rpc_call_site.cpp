// Call sites of NetView::Rpc that must not compile (each under its own CHECK_ macro), and one that
// must: the control, so a failure is known to come from the argument checks and not the set-up.

#include "platform/netview/net_view.h"

namespace {

class Door : public sh::Behaviour {
  SH_CLASS(Door, sh::Behaviour)

 public:
  void SyncAction(int id) { (void)id; }
  void SetSpeed(float speed, const sh::CallInfo& call) { (void)speed, (void)call; }
  void Say(const std::string& text, bool loud) { (void)text, (void)loud; }
};

class NotAComponent : public sh::Reflected {
  SH_CLASS(NotAComponent, sh::Reflected)

 public:
  void Ping(int value) { (void)value; }
};

}  // namespace

void CallSites(sh::NetView& view) {
  using sh::NetTarget;
#if defined(CHECK_CONTROL)
  view.Rpc(&Door::SyncAction, NetTarget::All, 3);
  view.Rpc(&Door::SetSpeed, NetTarget::Others, 2.5f);  // the trailing CallInfo is not sent
  view.Rpc(&Door::Say, NetTarget::AllBuffered, "boo", true);
  view.Rpc(&Door::Say, NetTarget::Host, std::string("boo"), false);
#elif defined(CHECK_TOO_FEW)
  view.Rpc(&Door::SyncAction, NetTarget::All);
#elif defined(CHECK_TOO_MANY)
  view.Rpc(&Door::SyncAction, NetTarget::All, 3, 4);
#elif defined(CHECK_CALL_INFO_PASSED)
  view.Rpc(&Door::SetSpeed, NetTarget::All, 2.5f, sh::CallInfo{});
#elif defined(CHECK_INT_FOR_FLOAT)
  view.Rpc(&Door::SetSpeed, NetTarget::All, 2);
#elif defined(CHECK_DOUBLE_FOR_FLOAT)
  view.Rpc(&Door::SetSpeed, NetTarget::All, 2.5);
#elif defined(CHECK_BOOL_FOR_INT)
  view.Rpc(&Door::SyncAction, NetTarget::All, true);
#elif defined(CHECK_TEXT_FOR_INT)
  view.Rpc(&Door::SyncAction, NetTarget::All, "3");
#elif defined(CHECK_INT_FOR_TEXT)
  view.Rpc(&Door::Say, NetTarget::All, 3, true);
#elif defined(CHECK_NOT_A_COMPONENT)
  view.Rpc(&NotAComponent::Ping, NetTarget::All, 1);
#else
#error "name a CHECK_ case"
#endif
}
