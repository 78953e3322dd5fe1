// The journal: what a first opening shows, the evidence filter over the ghost types, writing the
// marks back on close, choosing and confirming a ghost (and the lock that follows), the reference
// page, and the tutorial's guide through the first opening.

#include <gtest/gtest.h>

#include "core/windows_manager.h"
#include "ghost/ghost_profile.h"
#include "ghost/ghost_sync.h"
#include "mission/dashboard.h"
#include "mission/dashboard_controller.h"
#include "mission/evidence_slot.h"
#include "mission/game_data_collector.h"
#include "mission/ghost_slot.h"
#include "mission/investigation.h"
#include "mission/objects_info_generator.h"
#include "mission/tasks_manager.h"
#include "platform/core/runtime.h"
#include "platform/ui/slider.h"
#include "player/player_ui_controller.h"

namespace mission_test {
namespace {

using E = EvidenceType;

// Stands in for the tutorial's controller: the journal only asks whether the scene has one.
class TutorialController : public sh::Behaviour {
  SH_CLASS_INLINE(TutorialController, sh::Behaviour)
};

// One peer and its open journal. The helpers below go through window, so Open must have succeeded
// first, and after Close the pointer must not be used until Open sets it again.
struct Journal {
  Investigation team{1};
  Dashboard* window = nullptr;

  bool Open() {
    // The cast turns both a null result and a window of another kind into false.
    window = dynamic_cast<Dashboard*>(team.Open(0, WindowType::Dashboard));
    if (!window) return false;
    team.Frames(1);  // the tasks page starts
    return true;
  }
  TasksManager& Tasks() { return *window->tasksManager; }
  // The slot is dereferenced unchecked here and in Ghost, so ask only for evidence and ghost types
  // that the open journal lists.
  EvidenceSlot& Evidence(E type) { return *Tasks().SlotFor(static_cast<int>(type)); }
  GhostSlot& Ghost(const std::string& name) { return *Tasks().SlotNamed(name); }
  // The buttons are named after the state in which they are pressed: unselectButton belongs to the
  // unselected slot and selects it, while selectButton belongs to the selected slot and clears it.
  // The four helpers hide this reversal.
  void Mark(E type) { team.Click(0, Evidence(type).unselectButton.Get()); }
  void Unmark(E type) { team.Click(0, Evidence(type).selectButton.Get()); }
  void Choose(const std::string& name) { team.Click(0, Ghost(name).unselectButton.Get()); }
  void Unchoose(const std::string& name) { team.Click(0, Ghost(name).selectButton.Get()); }
  // The press goes through Click, so closing also checks that the close control is enabled. The
  // frame afterwards lets the window finish going away.
  void Close() {
    team.Click(0, window->CloseControl());
    team.Frames(1);
  }
  bool ConfirmShown() { return Tasks().confirmButton->GetGameObject().ActiveSelf(); }
  // Names come out in slot order, whatever the order of the presses, so comparing with a list
  // checks the order too. Chosen works the same way.
  std::vector<std::string> Blocked() {
    std::vector<std::string> names;
    for (const auto& slot : Tasks().ghostSlots)
      if (slot->IsBlocked()) names.push_back(slot->ghostName());
    return names;
  }
  std::vector<std::string> Chosen() {
    std::vector<std::string> names;
    for (const auto& slot : Tasks().ghostSlots)
      if (slot->isSelected) names.push_back(slot->ghostName());
    return names;
  }
};

TEST(Journal, AFirstOpeningShowsFiveUnmarkedEvidenceEveryGhostOpenAndNoConfirm) {
  Journal j;
  ASSERT_TRUE(j.team.Start()) << j.team.Error();
  // One value is shown in two forms: 37 becomes the text "37%" and the slider position 37 / 100 =
  // 0.37.
  j.team.Sync(0).fearValue = 37;
  ASSERT_TRUE(j.Open());
  std::vector<std::string> names;
  for (const auto& slot : j.Tasks().evidenceSlots) {
    names.push_back(slot->evidenceNameText->GetText());
    EXPECT_FALSE(slot->isSelected);
    // The flag and the two panels are separate state, so each is checked; a slot could hold the
    // right flag and still show the wrong panel.
    EXPECT_TRUE(slot->unselectedPanel->ActiveSelf());
    EXPECT_FALSE(slot->selectedPanel->ActiveSelf());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"EMF Red", "Freezing Temperature", "Fingerprints", "Ghost Writing",
                                             "Spirit Box"}));
  // This has to stop the test on failure, because front() on an empty list is undefined.
  ASSERT_EQ(j.Tasks().ghostSlots.size(), 10u) << "every type but the tutorial's";
  EXPECT_EQ(j.Tasks().ghostSlots.front()->ghostNameText->GetText(), "Ash Bride");
  EXPECT_TRUE(j.Blocked().empty());
  EXPECT_TRUE(j.Chosen().empty());
  EXPECT_FALSE(j.ConfirmShown());
  EXPECT_EQ(j.Tasks().fearValueText->GetText(), "37%");
  EXPECT_FLOAT_EQ(j.Tasks().fearSlider->Value(), 0.37f);
  // It opens on its second tab, the investigation.
  EXPECT_TRUE(j.window->executivePanels[1]->ActiveSelf());
  EXPECT_FALSE(j.window->executivePanels[0]->ActiveSelf());
  EXPECT_TRUE(j.window->highlightedButtons[1]->ActiveSelf());
  // Changing tabs must also hide the old panel and its highlight, not just show the new panel.
  j.team.Click(0, j.window->navigationButtons[0].Get());
  EXPECT_TRUE(j.window->executivePanels[0]->ActiveSelf());
  EXPECT_FALSE(j.window->executivePanels[1]->ActiveSelf());
  EXPECT_FALSE(j.window->highlightedButtons[1]->ActiveSelf());
}

// EMF Red rules out Chimney Boy, Drowned Organist, Marsh Lantern and Rattling Peddler.
TEST(Journal, MarkingEvidenceBlocksTheTypesWithoutItAndUnmarkingReopensThemUnchosen) {
  Journal j;
  ASSERT_TRUE(j.team.Start()) << j.team.Error();
  ASSERT_TRUE(j.Open());
  // Pressed in the reverse of slot order, which shows that Chosen does not depend on the order of
  // presses.
  j.Choose("Chimney Boy");
  j.Choose("Ash Bride");
  EXPECT_EQ(j.Chosen(), (std::vector<std::string>{"Ash Bride", "Chimney Boy"})) << "choosing one keeps the other";
  j.Mark(E::EMFReader);
  const std::vector<std::string> withoutEmf{"Chimney Boy", "Drowned Organist", "Marsh Lantern", "Rattling Peddler"};
  EXPECT_EQ(j.Blocked(), withoutEmf);
  // Blocking a slot also drops its choice: Chimney Boy lacks EMF Red and loses it, while Ash Bride
  // has it and stays chosen.
  EXPECT_EQ(j.Chosen(), (std::vector<std::string>{"Ash Bride"}));
  // The filter needs every marked evidence at once. EMF Red blocks 4 of the 10 types, Ghost
  // Writing takes 3 more of the remaining 6, so 7 are blocked and 3 stay open.
  j.Mark(E::Sign);  // EMF Red and Ghost Writing: Crooked Sexton, Moth Queen, Weeping Nanny stay
  EXPECT_EQ(j.Blocked(), (std::vector<std::string>{"Ash Bride", "Chimney Boy", "Drowned Organist", "Gaunt Tenant",
                                                   "Hush Warden", "Marsh Lantern", "Rattling Peddler"}));
  j.Unmark(E::Sign);
  j.Unmark(E::EMFReader);
  EXPECT_TRUE(j.Blocked().empty());
  // Chimney Boy lost its choice to the first mark and Ash Bride to the second. Removing the marks
  // lifts the blocks but restores neither choice.
  EXPECT_TRUE(j.Chosen().empty()) << "reopened, not chosen again";
}

TEST(Journal, EvidenceThatNoListedTypeLeavesBlocksAndUnchoosesEveryType) {
  Journal j;
  ASSERT_TRUE(j.team.Start()) << j.team.Error();
  // The list is narrowed before the journal opens, so that its slots are built from these two
  // types.
  j.team.ListGhosts({"Chimney Boy", "Marsh Lantern"});  // neither leaves EMF Red
  ASSERT_TRUE(j.Open());
  j.Choose("Marsh Lantern");
  j.Mark(E::EMFReader);
  // When nothing fits the marks, the filter leaves no type open as a fallback.
  EXPECT_EQ(j.Blocked(), (std::vector<std::string>{"Chimney Boy", "Marsh Lantern"}));
  EXPECT_TRUE(j.Chosen().empty());
}

TEST(Journal, ClosingWritesTheMarksBackInSlotOrderAndTheFirstChosenGhost) {
  Journal j;
  ASSERT_TRUE(j.team.Start()) << j.team.Error();
  GameDataCollector& c = j.team.Collector(0);
  ASSERT_TRUE(j.Open());
  // Marks and choices are both pressed against slot order, so the record can match the expected
  // order only if closing walks the slots.
  j.Mark(E::Radio);
  j.Mark(E::EMFReader);
  j.Choose("Gaunt Tenant");
  j.Choose("Crooked Sexton");
  EXPECT_TRUE(c.selectedEvidences().empty()) << "nothing is written while the journal is open";
  j.Close();
  EXPECT_EQ(c.selectedEvidences(), (std::vector<E>{E::EMFReader, E::Radio}));
  EXPECT_EQ(c.selectedGhost, "Crooked Sexton") << "the first chosen slot, in slot order";
  EXPECT_TRUE(j.team.Windows(0).windows().empty());

  ASSERT_TRUE(j.Open());  // built anew from the record
  EXPECT_TRUE(j.Evidence(E::EMFReader).isSelected);
  EXPECT_TRUE(j.Evidence(E::Radio).isSelected);
  EXPECT_FALSE(j.Evidence(E::Sign).isSelected);
  EXPECT_EQ(j.Chosen(), (std::vector<std::string>{"Crooked Sexton"}));
  // The first round stored a ghost, so this round shows that closing without a choice empties the
  // record instead of keeping the old name.
  j.Unchoose("Crooked Sexton");
  j.Close();
  EXPECT_FALSE(c.selectedGhost.has_value()) << "no chosen slot clears the earlier choice";
  // Still two after a second close: the marks are replaced, not appended to those of the first
  // close.
  EXPECT_EQ(c.selectedEvidences().size(), 2u);
}

TEST(Journal, ConfirmingTheLastPressedGhostRevealsItsValuesAndLocksTheJournal) {
  Journal j;
  ASSERT_TRUE(j.team.Start()) << j.team.Error();
  GameDataCollector& c = j.team.Collector(0);
  ASSERT_TRUE(j.Open());
  {
    // Called directly because the confirm button is not shown yet, so the test has to enter the
    // peer's runtime itself, which Click otherwise does.
    sh::Runtime::Scope scope(j.team[0].GetRuntime());
    j.Tasks().ConfirmSelection();  // no pending ghost: nothing
  }
  EXPECT_FALSE(c.IsGhostConfirmed);
  j.Mark(E::EMFReader);
  j.Choose("Ash Bride");
  EXPECT_TRUE(j.ConfirmShown());
  // From here the chosen ghost and the pending one differ: Ash Bride stays chosen, while Crooked
  // Sexton was pressed last and is the one to be confirmed.
  j.Choose("Crooked Sexton");
  j.Unchoose("Crooked Sexton");  // the last pressed slot is the pending one, even unchosen
  // Taken just before the press, so that starts of the same clip caused by earlier presses do not
  // count.
  const int soundsBefore = j.team.Plays(0, "Writing");
  j.team.Click(0, j.Tasks().confirmButton.Get());
  EXPECT_TRUE(c.IsGhostConfirmed);
  // These are Crooked Sexton's values, though Ash Bride is the ghost still chosen.
  EXPECT_EQ(c.StoredAmplitude, 70.f);
  EXPECT_EQ(c.StoredFrequency, 85.f);
  EXPECT_EQ(j.Tasks().amplitudeText->GetText(), "Amplitude: 70");
  EXPECT_EQ(j.Tasks().frequencyText->GetText(), "Frequency: 85");
  EXPECT_FALSE(j.ConfirmShown());
  EXPECT_FALSE(c.selectedGhost.has_value()) << "confirming does not itself write the choice";
  j.team.Frames(1);
  EXPECT_EQ(j.team.Plays(0, "Writing") - soundsBefore, 1) << "the confirmation sound";
  // The lock applies at once, in the journal that is already open, and reaches slots that were
  // never pressed. Closing is not locked.
  EXPECT_FALSE(j.Evidence(E::Sign).unselectButton->IsInteractable());
  EXPECT_FALSE(j.Ghost("Moth Queen").unselectButton->IsInteractable());
  j.Close();
  // The record takes the first chosen slot and not the confirmed one, so the two can name
  // different ghosts.
  EXPECT_EQ(c.selectedGhost, "Ash Bride");

  // This window has seen no presses, so its texts and its lock must come from what the collector
  // kept.
  ASSERT_TRUE(j.Open());
  EXPECT_EQ(j.Tasks().amplitudeText->GetText(), "Amplitude: 70");
  EXPECT_EQ(j.Tasks().frequencyText->GetText(), "Frequency: 85");
  EXPECT_FALSE(j.ConfirmShown());
  for (const auto& slot : j.Tasks().evidenceSlots) {
    // Both buttons of a slot are checked, as the one in use depends on whether the slot is
    // selected.
    EXPECT_FALSE(slot->selectButton->IsInteractable()) << slot->evidenceName();
    EXPECT_FALSE(slot->unselectButton->IsInteractable()) << slot->evidenceName();
  }
  for (const auto& slot : j.Tasks().ghostSlots) {
    EXPECT_FALSE(slot->selectButton->IsInteractable()) << slot->ghostName();
    EXPECT_FALSE(slot->unselectButton->IsInteractable()) << slot->ghostName();
  }
  EXPECT_TRUE(j.Evidence(E::EMFReader).isSelected) << "the marks stay as they were";
}

TEST(Journal, TheTutorialMissionListsTheTutorialGhostToo) {
  Journal j;
  ASSERT_TRUE(j.team.Start()) << j.team.Error();
  {
    // The component is added straight to the scene, outside the fixture's helpers, so the runtime
    // scope is set here. It must exist before the journal opens, since that is when the slots are
    // built.
    sh::Runtime::Scope scope(j.team[0].GetRuntime());
    j.team[0].GetScene().CreateGameObject("Tutorial").AddComponent<TutorialController>();
  }
  ASSERT_TRUE(j.Open());
  // The 10 types of a normal mission plus the tutorial's own.
  EXPECT_EQ(j.Tasks().ghostSlots.size(), 11u);
  EXPECT_NE(j.Tasks().SlotNamed("Shy Lodger"), nullptr);
}

TEST(Journal, TheReferencePageListsEveryTypeAndShowsThePressedOne) {
  Journal j;
  ASSERT_TRUE(j.team.Start()) << j.team.Error();
  ASSERT_TRUE(j.Open());
  // The journal opens on its second tab, so the reference page has to be shown before it can start
  // and fill its list.
  j.team.Click(0, j.window->navigationButtons[0].Get());
  j.team.Frames(1);  // the page starts once shown
  ObjectsInfoGenerator& page = *j.window->objectsInfoGenerators[0];
  // The page lists all 11 types even without a tutorial controller in the scene, unlike the ghost
  // slots.
  ASSERT_EQ(page.ghostsInfoList.size(), 11u);
  const std::vector<sh::Button*> buttons = page.ghostButtonContainer->GetGameObject().GetComponentsInChildren<sh::Button>();
  ASSERT_EQ(buttons.size(), 11u);
  EXPECT_EQ(page.ghostNameText->GetText(), "Ash Bride");
  EXPECT_EQ(page.ghostDescriptionText->GetText(), page.ghostsInfoList[0]->ghostDescription);
  // Without this check, two empty descriptions would also compare as equal.
  EXPECT_FALSE(page.ghostDescriptionText->GetText().empty());
  // Buttons follow the order of ghostsInfoList, so index 4 is the fifth type in both; the check of
  // the description below depends on that.
  EXPECT_EQ(buttons[4]->GetComponentInChildren<sh::Text>()->GetText(), "Gaunt Tenant");
  j.team.Click(0, buttons[4]);
  EXPECT_EQ(page.ghostNameText->GetText(), "Gaunt Tenant");
  EXPECT_EQ(page.ghostDescriptionText->GetText(), page.ghostsInfoList[4]->ghostDescription);
}

// The guide: EMF Red, then Ghost Writing, then the ghost in the house (Crooked Sexton), then close.
TEST(Journal, TheTutorialGuideOpensOneControlAtATime) {
  Journal j;
  ASSERT_TRUE(j.team.Start()) << j.team.Error();
  ASSERT_TRUE(j.Open());
  DashboardController* guide = nullptr;
  PlayerUIController* hud = nullptr;
  int done = 0;
  {
    sh::Runtime::Scope scope(j.team[0].GetRuntime());
    sh::Scene& scene = j.team[0].GetScene();
    sh::GameObject& pointer = scene.CreateGameObject("Pointer");
    // The path works because Build places an object named HUD under the canvas object named UI.
    hud = &scene.Find("UI/HUD")->AddComponent<PlayerUIController>();
    hud->tutorialCursor = &pointer;
    // The HUD controller has to be in the container before the guide is injected, or the guide
    // could not be given it.
    j.team.Container(0).Add(hud);
    guide = &j.window->GetGameObject().AddComponent<DashboardController>();
    j.team.Container(0).Inject(guide);
    // The listener is added before the guide starts, so no call can be missed.
    guide->onMarkedTheEvidence.Add([&] { ++done; });
    guide->Init();
    guide->FirstOpen();
  }
  EXPECT_FALSE(j.window->CloseControl()->IsInteractable());
  EXPECT_FALSE(j.window->navigationButtons[0]->IsInteractable());
  EXPECT_FALSE(j.Evidence(E::Sign).unselectButton->IsInteractable());
  // In the first step all 10 ghosts are blocked and EMF Red is the one evidence left open, with
  // the pointer placed on its button.
  EXPECT_EQ(j.Blocked().size(), 10u);
  EXPECT_FALSE(j.Evidence(E::EMFReader).blockPanel->ActiveSelf());
  EXPECT_TRUE(j.Evidence(E::Sign).blockPanel->ActiveSelf());
  EXPECT_EQ(hud->tutorialCursor->GetTransform().Position(), j.Evidence(E::EMFReader).unselectButton->GetTransform().Position());

  j.Mark(E::EMFReader);
  // The filter alone would block only the 4 types without EMF Red, so 10 shows that the guide's
  // blocking was applied last.
  EXPECT_EQ(j.Blocked().size(), 10u) << "the guide's blocking wins over the filter of the same press";
  EXPECT_TRUE(j.Evidence(E::EMFReader).blockPanel->ActiveSelf());
  EXPECT_FALSE(j.Evidence(E::Sign).blockPanel->ActiveSelf());

  j.Mark(E::Sign);
  EXPECT_TRUE(j.Evidence(E::Sign).blockPanel->ActiveSelf());
  // For these two marks the filter alone would block 7 and leave Moth Queen and Weeping Nanny open
  // as well. The guide blocks 9, all but the ghost in the house.
  EXPECT_EQ(j.Blocked().size(), 9u);
  EXPECT_FALSE(j.Ghost("Crooked Sexton").IsBlocked());
  EXPECT_FALSE(j.Ghost("Moth Queen").unselectButton->IsInteractable());

  j.Choose("Crooked Sexton");
  // The guide's block does not undo the choice as the filter's does: the ghost is blocked here and
  // is still written to the record on close.
  EXPECT_TRUE(j.Ghost("Crooked Sexton").IsBlocked());
  EXPECT_EQ(hud->tutorialCursor->GetTransform().Position(), j.window->CloseControl()->GetTransform().Position());
  // The event belongs to closing the journal, not to the last choice, so the count is still 0 here
  // and becomes 1 after Close.
  EXPECT_EQ(done, 0);
  j.Close();
  EXPECT_EQ(done, 1);
  // Evidence that the guide blocked after its step keeps its mark and is saved with the rest.
  EXPECT_EQ(j.team.Collector(0).selectedEvidences(), (std::vector<E>{E::EMFReader, E::Sign}));
  EXPECT_EQ(j.team.Collector(0).selectedGhost, "Crooked Sexton");
  EXPECT_FALSE(hud->tutorialCursor->ActiveSelf());
}

}  // namespace
}  // namespace mission_test
