#include "support/TestWorld.h"

#include "map/MapCastle.h"
#include "map/presentation/MapView.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "screens/AllCarriersPanelController.h"
#include "screens/CarreerNodePanel.h"
#include "screens/CarrierPanelController.h"
#include "screens/CastlePanelController.h"
#include "screens/HireUniteCellController.h"
#include "screens/HireUnitePanelController.h"
#include "screens/UnitePanelController.h"
#include "turns/PlayerController.h"
#include "units/CareerUniteStage.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {
// The first hire cell of the castle screen's hire panel, opened on the unit list.
HireUniteCellController* FirstHireCell(CastlePanelController& screen, TestWorld& world) {
    screen.OpenHireUnitePanel();
    world.Frames(1);
    HireUnitePanelController* panel = screen.HireUnitePanel();
    if (!panel || !panel->IsShown() || panel->Slots().empty()) return nullptr;
    return panel->Slots().front()->GetComponentInChildren<HireUniteCellController>();
}

}  // namespace

// A new player's first careers on Mission1, through the screens' own calls: hire a unit in the
// home castle, learn its first profession on the career tree screen opened from the map, see the
// profession in the hire cell's promotion preview, and watch the hired unit take that profession
// at its next level.
TEST(Mission1CareerFlow, AHiredUnitTakesTheProfessionLearnedOnTheCareerScreenAtItsNextLevel) {
    TestWorld world;
    ASSERT_TRUE(world->LoadScene("Mission1"));
    ASSERT_NE(MapView::Attach(world.Get()), nullptr) << "the map screen, as with a window";
    world.Frames(2);
    MapCastle* castle = world->Find("CastleHuman")->GetComponent<MapCastle>();
    ASSERT_NE(castle, nullptr);
    PlayerController* human = castle->Owner.Get();
    ASSERT_NE(human, nullptr);
    ASSERT_TRUE(human->IsMine);
    human->SetGold(5000);
    CastlePanelController* screen = CastlePanelController::Current();
    ASSERT_NE(screen, nullptr);
    screen->Init(castle);
    world.Frames(1);
    ASSERT_TRUE(screen->IsShown());
    UniteSquad* garrison = castle->CastleGarrisonUniteSquad.Get();
    ASSERT_NE(garrison, nullptr);

    // Hire the first unit the castle offers.
    HireUniteCellController* cell = FirstHireCell(*screen, world);
    ASSERT_NE(cell, nullptr);
    const std::string hiredPath = cell->UnitePrefabPath();
    const int price = cell->Price();
    std::set<UniteProperties*> before;
    for (const auto& unit : garrison->Unites) before.insert(unit.Get());
    cell->HireUnite();
    world.Frames(2);
    UniteProperties* hired = nullptr;
    for (const auto& unit : garrison->Unites)
        if (unit && !before.count(unit.Get())) hired = unit.Get();
    ASSERT_NE(hired, nullptr) << "hired into the garrison";
    EXPECT_EQ(hired->MainUnitePrefabPath, hiredPath);
    EXPECT_EQ(human->Gold(), 5000 - price);
    screen->Close();

    // The map's careers button opens the human player's trees; learn the root's first follow-up.
    SceneObject* careersButton = world->Find("CareersButton", true);
    ASSERT_NE(careersButton, nullptr);
    careersButton->GetComponent<Button>()->Click();
    world.Frames(1);
    AllCarriersPanelController* careers = AllCarriersPanelController::Current();
    ASSERT_NE(careers, nullptr);
    ASSERT_TRUE(careers->IsShown());
    CarreerNodePanel* root = nullptr;
    for (const auto& node : careers->CarreerNodePanels)
        if (node && node->CareerUniteStage && node->CareerUniteStage->UnitePrefabPath == hiredPath) root = node.Get();
    ASSERT_NE(root, nullptr) << "the hired unit heads a tree";
    ASSERT_FALSE(root->NextCarreerNodePanels.empty());
    CarreerNodePanel* next = root->NextCarreerNodePanels.front().Get();
    ASSERT_TRUE(next->LearnButtonShown());
    Ref<CareerUniteStage> learned = next->CareerUniteStage;
    const std::string professionPath = learned->UnitePrefabPath;
    const int goldBefore = human->Gold();
    ASSERT_FALSE(learned->Selected);
    next->GetProfessionButton->Click();
    world.Frames(1);
    EXPECT_TRUE(learned->Selected);
    EXPECT_EQ(human->Gold(), goldBefore - learned->MoneyCostToLearnUniteProfession);
    careers->Close();

    // The hire cell's sheet now previews the learned profession.
    screen->Init(castle);
    world.Frames(1);
    cell = FirstHireCell(*screen, world);
    ASSERT_NE(cell, nullptr);
    cell->GetUniteInfo();
    UnitePanelController* info = screen->UnitePanel();
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(screen->UnitePanelShown());
    CarrierPanelController* preview = info->CarrierPanelController.Get();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->IsShown());
    ASSERT_NE(preview->NewProfessionUnite.Get(), nullptr);
    EXPECT_EQ(preview->NewProfessionUnite->MainUnitePrefabPath, professionPath);
    screen->Close();

    // The hired unit's next level brings the profession.
    const int line = hired->Line, position = hired->Position;
    hired->SetExperiance(hired->GetExperianceForNextLevel());
    // The old record goes at the end of the frame; its successor stays.
    Ref<UniteProperties> promoted = hired->ReplacedBy();
    world.Frames(1);
    ASSERT_NE(promoted.Get(), nullptr) << "the garrison unit changed its profession";
    EXPECT_EQ(promoted->MainUnitePrefabPath, professionPath);
    EXPECT_EQ(promoted->CurrentUniteSquad(), garrison);
    EXPECT_EQ(promoted->Line, line);
    EXPECT_EQ(promoted->Position, position);
}
