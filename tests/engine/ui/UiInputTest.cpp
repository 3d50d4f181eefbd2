/*
 * Drives the interface with simulated pointers and checks who receives each press: a button, a
 * relay, a dropdown or the board behind them. The fixture connects the selection system and the
 * interface to the same touch input, so a tap that the interface does not take ends up selecting
 * the board. Input is queued first and takes effect on deliver(), and the tests then look at click
 * counters, recorded events and the selection. The default screen matches the canvas size, so
 * widget positions and pointer positions use the same numbers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/input/Selectable.h"
#include "engine/input/SelectionSystem.h"
#include "engine/input/TouchInput.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/PointerRelay.h"
#include "engine/ui/Text.h"

namespace engine::test {
namespace {

// The interface over a board: every tap that reaches the selection picks the
// one board object, so a selection means the tap was not consumed.
struct InputFixture : UiFixture {
  TouchInput input;
  SelectionSystem selection{scene};
  Node* cameraNode = scene.createNode("MainCamera");
  Camera* camera = cameraNode->addComponent<Camera>();
  Node* board = scene.createNode("Board");
  Selectable* selectable = board->addComponent<Selectable>();
  int selections = 0;

  InputFixture() {
    // Ignores the ray and returns the board, so camera placement cannot influence a result.
    selection.setPicker([this](const Ray&) { return board; });
    // The selection starts listening before the interface attaches, and a tap on a widget must
    // still not reach it.
    selection.listen(input, *camera);
    ui.attach(input);
  }
  // The destructor body runs before the members are destroyed, so the selection lets go while the
  // input and camera still exist.
  ~InputFixture() { selection.stopListening(); }

  void tap(Vec2 at) { drag(at, at); }
  // The press is delivered on its own, then the move and release together, so the interface sees
  // two separate steps. With equal points this is a plain tap.
  void drag(Vec2 from, Vec2 to) {
    input.pointerDown(0, from);
    input.deliver(0.016f);
    input.pointerMove(0, to);
    input.pointerUp(0, to);
    input.deliver(0.016f);
  }
  bool boardSelected() const { return !selection.selected().empty(); }
};

// The listener keeps a reference to clicks, so the counter must live for as long as the button can
// still be tapped.
Button* addButton(InputFixture& f, const std::string& name, Vec2 corner, Vec2 size, int& clicks,
                  Node* parent = nullptr) {
  Node* n = f.imageWidget(name, corner, size, parent);
  auto* b = n->addComponent<Button>();
  b->addClickListener([&clicks] { ++clicks; });
  return b;
}

TEST(UiInput, TapOnAButtonClicksItAndNeverSelectsTheBoard) {
  InputFixture f;
  int clicks = 0;
  addButton(f, "Btn", {100, 100}, {200, 100}, clicks);
  f.tap({150, 150});
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(f.boardSelected());
  // The flag outlasts the tap's delivery and is cleared by the next update, which lets other code
  // ask about it within the same frame.
  EXPECT_TRUE(f.ui.consumedTapThisFrame());
  f.ui.update();
  EXPECT_FALSE(f.ui.consumedTapThisFrame());
  // Outside the button, which spans 100 to 300 across and 100 to 200 up, so this tap passes
  // through to the board.
  f.tap({600, 600});
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(f.boardSelected());
}

// Button A spans 100 to 300 and B 400 to 600 across. The board must stay unselected even when the
// finger lifts over empty space, because the press began on a widget.
TEST(UiInput, ClickNeedsDownAndUpOnTheSameButton) {
  struct Case {
    const char* what;
    Vec2 from, to;
    int clicksA, clicksB;
  };
  const std::vector<Case> cases = {
      {"lifted outside", {150, 150}, {700, 700}, 0, 0},
      {"slid onto another button", {150, 150}, {450, 150}, 0, 0},
      {"slid within the button", {110, 110}, {290, 190}, 1, 0},
  };
  for (const Case& c : cases) {
    InputFixture f;
    int a = 0, b = 0;
    addButton(f, "A", {100, 100}, {200, 100}, a);
    addButton(f, "B", {400, 100}, {200, 100}, b);
    f.drag(c.from, c.to);
    EXPECT_EQ(a, c.clicksA) << c.what;
    EXPECT_EQ(b, c.clicksB) << c.what;
    EXPECT_FALSE(f.boardSelected()) << c.what;
  }
}

TEST(UiInput, WhatTakesTheTap) {
  struct Case {
    const char* what;
    // The last parameter receives the layer that holds both buttons, so a group added to it
    // affects the two together.
    void (*setup)(Button& front, Button& back, Node& canvas);
    int front, back;
    bool boardSelected;
  };
  const std::vector<Case> cases = {
      {"front-most of two overlapping", [](Button&, Button&, Node&) {}, 1, 0, false},
      {"not interactable: swallowed, no click",
       [](Button& front, Button&, Node&) { front.interactable = false; }, 0, 0, false},
      {"image not a tap target: the one behind",
       [](Button& front, Button&, Node&) {
         front.node()->getComponent<Image>()->raycastTarget = false;
       },
       0, 1, false},
      {"inactive: the one behind",
       [](Button& front, Button&, Node&) { front.node()->setActive(false); }, 0, 1, false},
      {"group lets taps through: the board",
       [](Button&, Button&, Node& canvas) {
         canvas.addComponent<OpacityGroup>()->blocksRaycasts = false;
       },
       0, 0, true},
      {"group not interactable: swallowed",
       [](Button&, Button&, Node& canvas) {
         canvas.addComponent<OpacityGroup>()->interactable = false;
       },
       0, 0, false},
  };
  for (const Case& c : cases) {
    InputFixture f;
    int front = 0, back = 0;
    // The layer has no rect and fills the canvas, so the button corners below are still canvas
    // positions.
    Node* layer = f.canvasNode->createChild("Layer");
    Button* b = addButton(f, "Back", {100, 100}, {300, 300}, back, layer);
    // Created after the back button, hence in front of it. The tap at 200, 200 lies inside both:
    // the front spans 150 to 250, the back 100 to 400.
    Button* a = addButton(f, "Front", {150, 150}, {100, 100}, front, layer);
    c.setup(*a, *b, *layer);
    f.tap({200, 200});
    EXPECT_EQ(front, c.front) << c.what;
    EXPECT_EQ(back, c.back) << c.what;
    EXPECT_EQ(f.boardSelected(), c.boardSelected) << c.what;
  }
}

TEST(UiInput, RelayReportsEnterDownUpClickExitInOrder) {
  InputFixture f;
  Node* n = f.imageWidget("Relay", {100, 100}, {200, 200});
  auto* relay = n->addComponent<PointerRelay>();
  std::vector<std::string> seen;
  // Must list the names in the order of the PointerEventKind values, because the loop casts the
  // index to that type.
  const char* names[] = {"down", "up", "enter", "exit", "click"};
  for (int k = 0; k < 5; ++k) {
    relay->add(static_cast<PointerEventKind>(k),
               [&seen, &names, k](const PointerEventData&) { seen.push_back(names[k]); });
  }
  f.tap({150, 150});
  EXPECT_EQ(seen, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));

  // Sliding off while held: exit at once, then the up still reaches it.
  seen.clear();
  f.input.pointerDown(1, {150, 150});
  f.input.deliver(0.016f);
  f.input.pointerMove(1, {800, 800});
  f.input.deliver(0.016f);
  // The pointer is far off the widget but still held, and a press that began on the interface
  // counts as over it until release.
  EXPECT_TRUE(f.ui.pointerOverInterface());
  f.input.pointerUp(1, {800, 800});
  f.input.deliver(0.016f);
  EXPECT_EQ(seen, (std::vector<std::string>{"enter", "down", "exit", "up"}));
  EXPECT_FALSE(f.ui.pointerOverInterface());
}

TEST(UiInput, ButtonDestroyedByItsOwnClickIsSafe) {
  InputFixture f;
  int clicks = 0;
  Button* b = addButton(f, "Close", {100, 100}, {100, 100}, clicks);
  // Taken before the tap: the second listener destroys the node in the middle of the click, after
  // which neither the button nor the node may be touched.
  Node* node = b->node();
  b->addClickListener([&f, node] { f.scene.destroyImmediate(node); });
  f.tap({150, 150});
  EXPECT_EQ(clicks, 1);
  // An update after the destruction must cope with the widget that was pressed no longer existing.
  f.ui.update();
  EXPECT_EQ(f.scene.find("Close"), nullptr);
}

TEST(UiInput, DropdownOpensOnClickAndPicksTheTappedRow) {
  InputFixture f;
  Node* n = f.imageWidget("Drop", {100, 1000}, {400, 100});
  n->createChild("Label")->addComponent<Text>();
  auto* drop = n->addComponent<Dropdown>();
  drop->options = {"Forest", "Desert", "Winter"};
  // Selects the first option and writes its name to the label without calling listeners.
  drop->setValueWithoutNotify(0);
  std::vector<int> changes;
  drop->onValueChanged([&changes](int v) { changes.push_back(v); });
  EXPECT_EQ(n->findChild("Label")->getComponent<Text>()->text, "Forest");

  // The middle of the widget, which spans 100 to 500 across and 1000 to 1100 up.
  f.tap({300, 1050});
  ASSERT_TRUE(drop->expanded());
  // Rows hang under the widget, one widget-height each: row 2 is 200..300
  // units below its bottom edge.
  f.tap({300, 1000 - 250});
  EXPECT_FALSE(drop->expanded());
  EXPECT_EQ(drop->value(), 2);
  EXPECT_EQ(changes, std::vector<int>{2});
  EXPECT_EQ(n->findChild("Label")->getComponent<Text>()->text, "Winter");
  EXPECT_FALSE(f.boardSelected());

  // Open, then a tap beside the list only closes it.
  f.tap({300, 1050});
  ASSERT_TRUE(drop->expanded());
  f.tap({900, 300});
  EXPECT_FALSE(drop->expanded());
  // Still the one change from the earlier pick: closing reports nothing, and the tap that closes
  // the list does not reach the board either.
  EXPECT_EQ(changes.size(), 1u);
  EXPECT_FALSE(f.boardSelected());
}

}  // namespace
}  // namespace engine::test
