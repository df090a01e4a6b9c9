/*
 * Checks who gets a post, in what order, and how registrations changed in the middle of a post
 * take effect. Watchers append their names to one log vector owned by the fixture, so a single
 * comparison proves both the set of receivers and their order. Both tests finish with removeAll,
 * because the center is shared through getInstance while the watchers live on the test's stack.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/NotificationCenter.h"
#include "tests/support/EngineTestFixture.h"

namespace {

using engine::NotificationCenter;
using engine::Ref;

class Watcher : public Ref {
public:
    Watcher(std::string name, std::vector<std::string>* log) : m_name(std::move(name)), m_log(log) {}

    void seen(Ref* object) {
        m_log->push_back(m_name + (object ? " with object" : ""));
        // Runs after the entry is logged, so a watcher that removes itself here has still left its
        // mark.
        if (onSeen) onSeen(this);
    }
    std::function<void(Watcher*)> onSeen;

private:
    std::string m_name;
    std::vector<std::string>* m_log;
};

class Payload : public Ref {};

class NotificationCenterTest : public testsupport::EngineTestFixture {
protected:
    NotificationCenter* center = NotificationCenter::getInstance();
    std::vector<std::string> log;
};

TEST_F(NotificationCenterTest, PostReachesObserversOfTheNameInOrderWithTheObjectFilter) {
    Watcher a("a", &log), b("b", &log), filtered("filtered", &log);
    Payload mine, other;
    center->addObserver(&a, callfuncO_selector(Watcher::seen), "EquipmentITEM");
    center->addObserver(&b, callfuncO_selector(Watcher::seen), "EquipmentITEM");
    center->addObserver(&a, callfuncO_selector(Watcher::seen), "EquipmentITEM");  // ignored
    center->addObserver(&filtered, callfuncO_selector(Watcher::seen), "EquipmentITEM", &mine);
    center->addObserver(&b, callfuncO_selector(Watcher::seen), "UnEquipmentITEM");

    // The filter of filtered is &mine, so posting &other passes it by.
    center->postNotification("EquipmentITEM", &other);
    EXPECT_EQ(log, (std::vector<std::string>{"a with object", "b with object"}));
    log.clear();
    center->postNotification("EquipmentITEM", &mine);
    EXPECT_EQ(log, (std::vector<std::string>{"a with object", "b with object", "filtered with object"}));
    log.clear();
    center->postNotification("nobody");
    EXPECT_TRUE(log.empty());

    // b was registered under two names, hence 2; with a gone as well, filtered is the one left.
    EXPECT_EQ(center->removeAllObservers(&b), 2);
    center->removeObserver(&a, "EquipmentITEM");
    EXPECT_EQ(center->observerCount(), 1u);
    center->removeAll();
}

TEST_F(NotificationCenterTest, ObserversMayRemoveThemselvesOrOthersAndAddDuringAPost) {
    Watcher first("first", &log), second("second", &log), third("third", &log), late("late", &log);
    center->addObserver(&first, callfuncO_selector(Watcher::seen), "n");
    center->addObserver(&second, callfuncO_selector(Watcher::seen), "n");
    center->addObserver(&third, callfuncO_selector(Watcher::seen), "n");
    second.onSeen = [&](Watcher* self) {
        center->removeObserver(self, "n");
        center->removeAllObservers(&third);
        center->addObserver(&late, callfuncO_selector(Watcher::seen), "n");
    };
    center->postNotification("n");
    // third is removed before its turn and stays silent; late, added during the post, waits for
    // the next one.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    log.clear();
    center->postNotification("n");
    EXPECT_EQ(log, (std::vector<std::string>{"first", "late"}));
    center->removeAll();
}

}  // namespace
