/*
 * Exercises StreamController: values and errors added from any thread reach stream listeners on
 * the main loop in the order added. A new listener first gets only the most recent value, and
 * resetting a Subscription stops delivery. It also checks that a throwing listener does not stop
 * delivery to the others, and that a listener dropped by another during a delivery is skipped.
 * Listening to a default-constructed Stream throws std::logic_error.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/async/stream_controller.h"
#include "tests/support/main_loop_pump.h"

namespace vandrelle {
namespace {

using testkit::pumpUntil;

TEST(StreamController, DeliversValuesFromAnyThreadInOrderOnTheMainLoop) {
  auto controller = StreamController<int>::create();
  std::vector<int> seen;
  bool allOnMainLoop = true;
  // The subscription must stay alive for the whole test, because resetting it stops delivery.
  auto subscription = controller->stream().listen([&](const int& value) {
    allOnMainLoop = allOnMainLoop && MainLoop::isMainThread();
    seen.push_back(value);
  });
  std::thread producer([&] {
    for (int i = 0; i < 100; ++i) controller->add(i);
  });
  // The producer finishes all 100 adds before any pumping, so the order seen comes from the
  // controller's queueing alone.
  producer.join();
  ASSERT_TRUE(pumpUntil([&] { return seen.size() == 100; }));
  for (int i = 0; i < 100; ++i) ASSERT_EQ(i, seen[i]);
  EXPECT_TRUE(allOnMainLoop);
}

TEST(StreamController, NewListenerGetsTheLatestValueAndAResetOneGetsNothing) {
  auto controller = StreamController<int>::create();
  controller->add(1);
  controller->add(2);
  std::vector<int> late;
  // Both 1 and 2 were added before this listen, yet only 2 is expected: a late listener gets just
  // the latest value.
  auto subscription = controller->stream().listen([&](const int& value) { late.push_back(value); });
  ASSERT_TRUE(pumpUntil([&] { return !late.empty(); }));
  // Pumping a further 20 ms gives a second replayed value time to show up if one were queued.
  testkit::pumpFor(std::chrono::milliseconds(20));
  EXPECT_EQ(std::vector<int>{2}, late);

  subscription.reset();
  controller->add(3);
  // After the reset, adding 3 and pumping must leave late unchanged.
  testkit::pumpFor(std::chrono::milliseconds(20));
  EXPECT_EQ(std::vector<int>{2}, late);
}

TEST(StreamController, ErrorReachesTheErrorHandler) {
  auto controller = StreamController<int>::create();
  std::string message;
  auto subscription = controller->stream().listen([](const int&) {}, [&](std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      message = e.what();
    }
  });
  controller->addError(std::make_exception_ptr(std::runtime_error("feed closed")));
  ASSERT_TRUE(pumpUntil([&] { return !message.empty(); }));
  EXPECT_EQ("feed closed", message);
}

TEST(StreamController, ListenerThatThrowsDoesNotKeepTheOthersFromTheValue) {
  auto controller = StreamController<int>::create();
  std::vector<int> seen;
  // This listener is subscribed first, so the value reaches it before it reaches the sound one.
  auto failing = controller->stream().listen([](const int&) { throw std::runtime_error("listener failed"); });
  auto sound = controller->stream().listen([&](const int& value) { seen.push_back(value); });
  controller->add(7);
  ASSERT_TRUE(pumpUntil([&] { return !seen.empty(); }));
  EXPECT_EQ(std::vector<int>{7}, seen);
}

TEST(StreamController, ListenerDroppedDuringADeliveryIsNotCalledAnyMore) {
  auto controller = StreamController<int>::create();
  std::vector<int> seen;
  Subscription second;
  // Delivering 1 to first resets second, so second must miss 1 even though it was subscribed when
  // 1 was added. first also takes an error handler, so the later addError has somewhere to go.
  auto first = controller->stream().listen([&](const int&) { second.reset(); }, [](std::exception_ptr) {});
  second = controller->stream().listen([&](const int& value) { seen.push_back(value); });
  controller->add(1);
  controller->addError(std::make_exception_ptr(std::runtime_error("after the drop")));
  bool thirdHeard = false;
  auto third = controller->stream().listen([&](const int&) { thirdHeard = true; });
  controller->add(2);
  // Deliveries run in order, so once third has heard something, every earlier delivery is done and
  // seen can be checked.
  ASSERT_TRUE(pumpUntil([&] { return thirdHeard; }));
  EXPECT_TRUE(seen.empty());
}

TEST(Stream, ListeningToAnEmptyStreamIsAnError) {
  EXPECT_THROW(Stream<int>().listen([](const int&) {}), std::logic_error);
}

}  // namespace
}  // namespace vandrelle
