#include <gtest/gtest.h>

#include <set>

#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerRelay.h"
#include "game/Scripts/GameController/Ui/GameUiHintController.h"
#include "game/collectibles/ResourceBoardController.h"
#include "game/collectibles/WaterSourceController.h"
#include "tests/game/water/WaterFixture.h"

namespace tarsel {
namespace {

// Two water sources of different kinds that have flowed into puddles on a
// shipped-content board.
class HintButtonTest : public testing_water::WaterFixture {
 protected:
  void Press(engine::PointerEventKind kind) {
    engine::PointerEventData event;
    event.kind = kind;
    button->getComponent<engine::PointerRelay>()->dispatch(event);
  }
  // The kinds that the boards of the board's liquids show as a hint now.
  std::multiset<int> HintsShown() const {
    std::set<const ResourceBoardController*> boards;
    std::multiset<int> out;
    for (const auto& [id, liquid] : shared->mapLiquidControllers) {
      auto* source = dynamic_cast<WaterSourceController*>(liquid);
      if (!source || !source->resourceBoardController) continue;
      const ResourceBoardController* board = source->resourceBoardController;
      if (boards.insert(board).second && board->resourceInfo) out.insert(board->resourceInfo->id);
    }
    return out;
  }

  engine::Node* button = nullptr;
};

TEST_F(HintButtonTest, HoldingShowsEverySourcesKindAndReleasingHidesThem) {
  Board(5, 3);
  Source(0, 1, 10);
  Source(4, 1, 12);
  Run(3);
  ASSERT_GT(Liquids(false).size(), 2u) << "the water has flowed into puddles";
  engine::Node* bottom = scene().createNode("GuiBottom");
  button = bottom->createChild("BtnHint");
  button->addComponent<engine::Image>()->color = engine::Color(0.95f, 0.69f, 0.2f);
  GameUiHintController hint(shared.get(), bottom);
  ASSERT_EQ(hint.imgHint, button);

  const engine::Color released = button->getComponent<engine::Image>()->color;
  Press(engine::PointerEventKind::Down);
  // One hint per source, none for the puddles; each board shows its own kind.
  EXPECT_EQ(HintsShown(), (std::multiset<int>{10, 12}));
  // The held button shows it is held: smaller and lighter.
  EXPECT_LT(button->localScale().x, 1.0f);
  EXPECT_GT(button->getComponent<engine::Image>()->color.b, released.b);
  Run(0.5);
  Press(engine::PointerEventKind::Up);
  EXPECT_TRUE(HintsShown().empty());
  EXPECT_FLOAT_EQ(button->localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(button->getComponent<engine::Image>()->color.b, released.b);
  // Free and unlimited: it works again at once.
  Press(engine::PointerEventKind::Down);
  EXPECT_EQ(HintsShown().size(), 2u);
}

}  // namespace
}  // namespace tarsel
