// Plays a small scene on the headless host and says what happened: a crate
// falls onto a platform, a mirror turns by 45 degrees, a tap selects the
// mirror and a scheduled call fires. It shows the engine's frame loop, physics
// contacts, tweens, the scheduler and tap selection working together.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/HeadlessHost.h"
#include "engine/core/Log.h"
#include "engine/input/Selectable.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Camera.h"

using namespace engine;

namespace {

std::vector<std::string> gEvents;

void say(const std::string& line) {
  gEvents.push_back(line);
}

class Landing : public Behaviour {
 public:
  bool receivesContacts() const override { return true; }
  void onContactBegin(const Contact& c) override {
    say("crate touches '" + (c.other ? c.other->name() : std::string("?")) + "'");
  }
};

}  // namespace

int main() {
  Log::setQuiet(true);
  HeadlessHost host;
  Scene& scene = host.scene();

  Node* platform = scene.createNode("platform");
  platform->addComponent<BoxCollider>();
  platform->setPosition({0, -0.5f, 0});

  Node* crate = scene.createNode("crate");
  crate->setPosition({0, 3, 0});
  crate->addComponent<BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
  crate->addComponent<RigidBody>();
  crate->addComponent<Landing>();

  Node* mirror = scene.createNode("mirror");
  mirror->setPosition({2, 0.5f, 0});
  mirror->addComponent<BoxCollider>()->setSize({0.8f, 1, 0.2f});
  auto* selectable = mirror->addComponent<Selectable>();
  selectable->onSelect.add([] { say("mirror selected"); });

  Node* camNode = scene.createNode("MainCamera");
  camNode->setPosition({2, 4, -6});
  camNode->lookAt({2, 0.5f, 0});
  Camera* camera = camNode->addComponent<Camera>();
  host.runtime().setMainCamera(camera);

  host.runtime().tweens().rotateBy(*mirror, Vec3::up(), 45, 0.5f).onComplete([&] {
    say("mirror turned to " + std::to_string(static_cast<int>(mirror->eulerAngles().y + 0.5f)) +
        " degrees");
  });
  host.runtime().scheduler().invoke(&host, "OnDemoTimer", 1.0f, [] { say("OnDemoTimer ran"); });

  host.advanceSeconds(1.5);
  Vec3 screen = camera->worldToScreenPoint(mirror->position());
  host.tap({screen.x, screen.y});
  host.advanceSeconds(1.5);

  std::printf("Tarsel engine demo: %.1f s of game time on the headless host, %llu frames\n",
              host.elapsedSeconds(),
              static_cast<unsigned long long>(host.runtime().clock().frameCount()));
  for (const auto& e : gEvents)
    std::printf("  %s\n", e.c_str());
  std::printf("  crate rests at height %.2f\n", crate->position().y);
  std::printf("This shows the engine layer alone; tarsel and tarsel-sim play the game.\n");
  return 0;
}
