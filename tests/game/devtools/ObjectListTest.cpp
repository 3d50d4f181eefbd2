// The developer's run-time object list: one row per entity of the level,
// and a row's switch, tapped on screen, hides and shows that entity.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "game/Scripts/Entity/EntityController.h"
#include "game/devtools/ObjInfoScript.h"
#include "game/devtools/ObjectVisibilityController.h"
#include "game/kit/VantorConst.h"
#include "game/level/MapEntity.h"
#include "tests/game/dialogs/DialogFixture.h"

namespace tarsel {
namespace {

class ObjectListTest : public testing_dialogs::DialogFixture {
 protected:
  ~ObjectListTest() override { VantorConst::IsDevelopmentEnabled = saved_; }

  void Start(bool development, int level) {
    VantorConst::IsDevelopmentEnabled = development;
    Play(level);
  }

  bool TapCentre(engine::Node* widget) {
    host.advanceFrames(1);  // laid out
    auto corners = host.runtime().ui().screenCorners(*widget);
    if (!corners) return false;
    host.tap(((*corners)[0] + (*corners)[2]) * 0.5f);
    host.advanceFrames(1);
    return true;
  }

 private:
  bool saved_ = VantorConst::IsDevelopmentEnabled;
};

TEST_F(ObjectListTest, ListsEveryEntityAndItsSwitchHidesAndShowsIt) {
  Start(true, 5);
  ObjectVisibilityController* list = controller->objectList;
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(list->IsShown());

  list->ShowObjectList();
  list->ShowObjectList();  // again: the rows are made anew, not added twice
  ASSERT_TRUE(list->IsShown());
  const auto& entities = shared().entityList;
  ASSERT_FALSE(entities.empty());
  ASSERT_EQ(list->Rows().size(), entities.size());
  for (size_t i = 0; i < entities.size(); ++i) {
    const ObjInfoScript& row = *list->Rows()[i];
    ASSERT_NE(row.txtPos, nullptr);
    ASSERT_NE(row.txtObjName, nullptr);
    EXPECT_EQ(row.txtPos->text, std::to_string(entities[i]->entityInfo->x) + "," +
                                    std::to_string(entities[i]->entityInfo->z));
    EXPECT_EQ(row.txtObjName->text, entities[i]->node()->name());
    EXPECT_TRUE(row.toggle && row.toggle->isOn());
  }

  // The last row's switch, tapped where it is drawn.
  ObjInfoScript& row = *list->Rows().back();
  engine::Node* object = entities.back()->node();
  ASSERT_TRUE(TapCentre(row.toggle->node()));
  EXPECT_FALSE(row.toggle->isOn());
  EXPECT_FALSE(object->activeSelf());
  EXPECT_FALSE(row.toggle->graphic->activeSelf()) << "the check mark goes with it";
  ASSERT_TRUE(TapCentre(row.toggle->node()));
  EXPECT_TRUE(object->activeSelf());

  list->Close();
  host.advanceFrames(1);
  EXPECT_FALSE(list->IsShown());
  EXPECT_TRUE(list->Rows().empty());
  EXPECT_EQ(list->content->childCount(), 0u);
}

TEST_F(ObjectListTest, OnlyDeveloperSessionsHaveIt) {
  Start(false, 5);
  EXPECT_EQ(controller->objectList, nullptr);
}

}  // namespace
}  // namespace tarsel
