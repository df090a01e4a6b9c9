/*
 * Checks which layers get the back key and in what order. Each layer writes its name to a shared
 * log when called, so the log is the order of delivery. A layer must be both running and enabled,
 * and the set of receivers may change while a key is being delivered.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/director/KeypadDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineTestFixture.h"

namespace {

using engine::Director;

class BackLayer : public engine::Layer {
public:
    static BackLayer* create(std::string name, std::vector<std::string>* log) {
        auto* layer = new BackLayer(std::move(name), log);
        layer->init();
        // Enabled before the layer has a parent. The flag alone brings no keys, as offstage shows.
        layer->setKeypadEnabled(true);
        layer->autorelease();
        return layer;
    }
    void keyBackClicked() override {
        m_log->push_back(m_name);
        if (onBack) onBack();
    }
    std::function<void()> onBack;

private:
    BackLayer(std::string name, std::vector<std::string>* log) : m_name(std::move(name)), m_log(log) {}
    std::string m_name;
    std::vector<std::string>* m_log;
};

class KeypadDispatcherTest : public testsupport::EngineTestFixture {
protected:
    std::vector<std::string> log;
};

TEST_F(KeypadDispatcherTest, BackKeyReachesRunningLayersThatEnableItInRegistrationOrder) {
    engine::Scene* scene = runEmptyScene();
    BackLayer* castle = BackLayer::create("castle", &log);
    BackLayer* offstage = BackLayer::create("offstage", &log);
    // With no parent to hold it, this reference keeps the layer alive until the release at the
    // end.
    offstage->retain();
    engine::Layer* deaf = engine::Layer::create();
    scene->addChild(castle);
    scene->addChild(deaf);
    scene->addChild(BackLayer::create("panel", &log));
    Director::getInstance()->injectBackKey();
    EXPECT_EQ(log, (std::vector<std::string>{"castle", "panel"}));

    log.clear();
    castle->setKeypadEnabled(false);
    Director::getInstance()->injectBackKey();
    EXPECT_EQ(log, std::vector<std::string>{"panel"});
    offstage->release();
}

TEST_F(KeypadDispatcherTest, LayerRemovedDuringTheKeyIsNotCalledAndAddedOneWaits) {
    engine::Scene* scene = runEmptyScene();
    BackLayer* first = BackLayer::create("first", &log);
    BackLayer* second = BackLayer::create("second", &log);
    scene->addChild(first);
    scene->addChild(second);
    // Drains the pool, so the scene is left holding second alone and removeFromParent really
    // destroys it during the key.
    runFrames(1);
    first->onBack = [&] {
        second->removeFromParent();  // destroyed here
        scene->addChild(BackLayer::create("third", &log));
        first->onBack = nullptr;
    };
    Director::getInstance()->injectBackKey();
    // second is gone and third came too late for this key; the next one reaches third.
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    log.clear();
    Director::getInstance()->injectBackKey();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "third"}));
}

}  // namespace
