/*
 * Pins down what an Event does when its listeners change it in the middle of invoke(): they add
 * and remove handlers, clear the event or destroy it. The cases count or record the calls and
 * compare them with what the ListenerHandles report afterwards.
 */
#include "engine/input/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace engine {
namespace {

TEST(EventTest, HandlersMayAddAndRemoveHandlersWhileCalled) {
  Event<int> event;
  std::string calls;
  ListenerHandle b, c, late;
  event.add([&](int v) { calls += "a" + std::to_string(v); });
  b = event.add([&](int v) {
    calls += "b" + std::to_string(v);
    // b drops itself while it is running and c before its turn, so the first pass ends with b1.
    b.remove();
    c.remove();
    late = event.add([&](int w) { calls += "late" + std::to_string(w); });
  });
  c = event.add([&](int v) { calls += "c" + std::to_string(v); });

  event.invoke(1);
  EXPECT_EQ(calls, "a1b1") << "a removed handler is skipped at once, an added one waits";
  EXPECT_FALSE(b.active());
  EXPECT_TRUE(late.active());
  calls.clear();
  event.invoke(2);
  EXPECT_EQ(calls, "a2late2");
  EXPECT_EQ(event.size(), 2u);
}

TEST(EventTest, RemoveAllInsideAHandlerStopsTheRest) {
  Event<> event;
  int after = 0;
  ListenerHandle first = event.add([&] { event.removeAll(); });
  ListenerHandle second = event.add([&] { ++after; });
  event.invoke();
  event.invoke();
  EXPECT_EQ(after, 0);
  EXPECT_FALSE(first.active());
  EXPECT_FALSE(second.active());
  EXPECT_TRUE(event.empty());
}

TEST(EventTest, AHandlerMayDeleteTheEventItBelongsTo) {
  auto event = std::make_unique<Event<>>();
  int later = 0;
  // reset() destroys the Event while its own invoke() is still on the stack, so invoke() must not
  // touch destroyed members once this handler returns.
  ListenerHandle handle = event->add([&] { event.reset(); });
  event->add([&] { ++later; });
  event->invoke();
  EXPECT_EQ(event, nullptr);
  EXPECT_EQ(later, 0);
  EXPECT_FALSE(handle.active());
  handle.remove();  // after the event is gone: nothing happens
  EXPECT_FALSE(ListenerHandle().active());
}

}  // namespace
}  // namespace engine
