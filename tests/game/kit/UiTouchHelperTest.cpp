/*
 * Sends touches through the input system to a single widget and records what its listener hears.
 * Input goes from TouchInput to the UI system and on to the UiTouchHelper, which may play an
 * animation and a sound before it passes an event on. Which events get through depends on the
 * helper's settings and on the list given to setListener. Ids come from node names, so the name
 * used to create a widget matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/TouchInput.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/kit/UiAnimationPlayer.h"
#include "game/kit/UiTouchHelper.h"
#include "game/kit/VantorConst.h"

namespace tarsel {
namespace {

// Copies the parts of each event that the tests compare, in order of arrival.
struct Recorder : UiTouchEventListener {
  struct Seen {
    int id;
    std::string name;
    int action;
  };
  std::vector<Seen> events;
  void onButtonEvent(UiTouchEvent& e) override { events.push_back({e.id, e.name, e.action}); }
  // Reduces the record to the kinds of event, for comparing a whole press and release at once.
  std::vector<int> actions() const {
    std::vector<int> out;
    for (const auto& e : events)
      out.push_back(e.action);
    return out;
  }
};

// One kit widget filling a canvas, pressed through real touch input.
struct TouchFixture {
  engine::Scene scene{"Kit"};
  // Members are built in the order written: the scene must come first, as the UI system and the
  // canvas are made from it.
  engine::UiSystem ui{scene};
  engine::TouchInput input;
  engine::Node* canvas = scene.createNode("Canvas");
  Recorder recorder;

  TouchFixture() {
    canvas->addComponent<engine::Canvas>();
    // Without this link the touches delivered below would not reach the widgets.
    ui.attach(input);
  }
  // The rectangle and image are added before the helper, and the node already has its name, from
  // which the helper takes its id.
  UiTouchHelper* widget(const char* name, UiTouchHelper::Settings settings = {}) {
    engine::Node* n = canvas->createChild(name);
    n->addComponent<engine::UiRect>();
    n->addComponent<engine::Image>();
    return n->addComponent<UiTouchHelper>(settings);
  }
  // Queues the touch and then delivers it; the widget hears nothing before the delivery.
  void press() {
    input.pointerDown(0, {500, 500});
    input.deliver(0.016f);
  }
  // Same finger and same point as the press, so the release belongs to it.
  void release() {
    input.pointerUp(0, {500, 500});
    input.deliver(0.016f);
  }
};

TEST(UiTouchHelper, IdComesFromTheObjectNameUnlessCodeSetsOne) {
  TouchFixture f;
  EXPECT_EQ(f.widget("DevToolBtn")->id, 100);
  EXPECT_EQ(f.widget("CanvasDialogPositive")->id, 903);
  UiTouchHelper* unknown = f.widget("SomethingElse");
  // A name that is not known gives -1, and the info object still exists with that number as its
  // name.
  EXPECT_EQ(unknown->id, -1);
  ASSERT_TRUE(unknown->uiInfo);
  EXPECT_EQ(unknown->uiInfo->name, "-1");

  // An id set in code wins and is what a release reports.
  UiTouchHelper* custom = f.widget("DevToolBtn");
  custom->setId(7);
  custom->setListener(&f.recorder);
  // Reports a release directly, without any touch. The name is the id as text, so setId(7) turns
  // it into "7".
  custom->performUpEvent();
  ASSERT_EQ(f.recorder.events.size(), 1u);
  EXPECT_EQ(f.recorder.events[0].id, 7);
  EXPECT_EQ(f.recorder.events[0].name, "7");
  EXPECT_EQ(f.recorder.events[0].action, UiTouchEvent::UP);
}

TEST(UiTouchHelper, DefaultListenerHearsOnlyTheReleaseWhileThePressAnimatesAndSounds) {
  TouchFixture f;
  UiTouchHelper* w = f.widget("DevToolBtn");
  // Without a list of events only the release is passed on.
  w->setListener(&f.recorder);
  ASSERT_NE(w->animator, nullptr);
  EXPECT_EQ(w->animator->controllerPath, VantorConst::ANIMATOR_CONTROLLER_BUTTON);
  EXPECT_TRUE(w->animator->unscaledTime);

  f.press();
  // The press was handled, as the animation and sound below show, but it stays inside the helper.
  EXPECT_TRUE(f.recorder.events.empty());
  EXPECT_EQ(w->animator->currentState(), VantorConst::ANIMATION_TOUCH_DOWN);
  EXPECT_EQ(w->lastSoundClip, VantorConst::AUDIO_UI_BTN_DOWN);

  f.release();
  EXPECT_EQ(f.recorder.actions(), std::vector<int>{UiTouchEvent::UP});
  EXPECT_EQ(f.recorder.events[0].id, 100);
  EXPECT_EQ(w->animator->currentState(), VantorConst::ANIMATION_TOUCH_UP);
  EXPECT_EQ(w->lastSoundClip, VantorConst::AUDIO_UI_BTN_UP);
}

TEST(UiTouchHelper, WhatReachesTheListener) {
  struct Case {
    const char* what;
    // In order: click sound, press animation, idle animation.
    UiTouchHelper::Settings settings;
    // The events asked for. The listener may hear more than these, as the case with sound but no
    // animation shows.
    std::vector<int> events;
    std::vector<int> heard;  // after press and release
  };
  using E = UiTouchEvent;
  const std::vector<Case> cases = {
      {"no animation, no sound, only UP asked: the press does nothing",
       {false, false, false},
       {E::UP},
       {E::UP}},
      {"no animation but sound: the sound's press handler passes DOWN on",
       {true, false, false},
       {E::UP},
       {E::DOWN, E::UP}},
      {"animation and both asked", {true, true, false}, {E::DOWN, E::UP}, {E::DOWN, E::UP}},
      {"enter and exit always pass", {true, true, false}, {E::ENTER, E::EXIT}, {E::ENTER, E::EXIT}},
      {"an empty list registers nothing", {false, false, false}, {}, {}},
  };
  for (const Case& c : cases) {
    // A new fixture for each case keeps recorded events and sounds from carrying over.
    TouchFixture f;
    UiTouchHelper* w = f.widget("DevToolBtn", c.settings);
    w->setListener(&f.recorder, c.events);
    f.press();
    // Where a DOWN is expected it must have arrived at the press already, not together with the
    // release.
    if (c.heard.size() == 2 && c.heard[0] == E::DOWN) {
      EXPECT_EQ(f.recorder.actions(), std::vector<int>{E::DOWN}) << c.what;
    }
    f.release();
    EXPECT_EQ(f.recorder.actions(), c.heard) << c.what;
    EXPECT_EQ(w->animator != nullptr, c.settings.useDefaultAnimationTransition) << c.what;
    // The clip stays empty if sound is off or if no event was asked for, since an empty list
    // installs no handlers.
    EXPECT_EQ(w->lastSoundClip.empty(), !c.settings.useClickAudio || c.events.empty()) << c.what;
  }
}

TEST(UiTouchHelper, IdleAnimationFlagFollowsTheSettingAtStartAndTheSwitch) {
  TouchFixture f;
  UiTouchHelper* w = f.widget("DevToolBtn", {true, true, true});
  // The idle flag is set when the component starts, so the scene has to run its start step first.
  f.scene.startPending();
  EXPECT_TRUE(w->animator->GetBool(UiTouchHelper::FLAG_IDLE_ANIMATION));
  // Puts the animator into a state, so the check below can show that switching idle off also
  // clears it.
  w->animator->Play(VantorConst::ANIMATION_TOUCH_DOWN);
  w->setIdleAnimationActive(false);
  EXPECT_FALSE(w->animator->GetBool(UiTouchHelper::FLAG_IDLE_ANIMATION));
  EXPECT_EQ(w->animator->currentState(), "");
}

}  // namespace
}  // namespace tarsel
