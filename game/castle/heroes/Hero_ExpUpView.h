#pragma once

#include <json/json.h>

#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"

namespace engine {
class HttpResponse;
class LabelTTF;
class MenuItemImage;
class ProgressTimer;
class Scene;
class Touch;
}  // namespace engine

class HeroTabRow;
class Hero_ExpUpItem;

// The timed-experience tab of the hero screens: three training slots that
// the server times, the shared experience pool they fill and the daily
// speed-ups. The slots and the pool come with the first training reply;
// every later reply only moves the slots to their new states.
class Hero_ExpUpView : public engine::Layer {
public:
    // The training replies (57 to 59) share one form.
    static constexpr int kFirstReplyId = 57;
    static constexpr int kLastReplyId = 59;
    static constexpr int kSlotZ = 10;
    static constexpr int kPoolZ = 16;
    static constexpr int kGlowZ = 17;
    static constexpr int kSpeedUpZ = 18;
    static constexpr int kTabZ = 20;
    static constexpr int kLoadingZ = 50;

    static Hero_ExpUpView* create();
    static engine::Scene* scene();
    ~Hero_ExpUpView() override;

    bool init() override;
    std::string getClassName() const override { return "Hero_ExpUpView"; }
    void update(float dt) override;
    void ccTouchesBegan(const std::vector<engine::Touch*>& touches) override;

    // Sends the training info request.
    void GetData(float dt);
    void onRequestCompleted(engine::Node* node, engine::HttpResponse* response);
    // "askStartTraining" / "askCancleTraining" from a slot.
    void onStartTraining(engine::Ref* object);
    void onCancleTraining(engine::Ref* object);
    // The speed-up button, and the pop-up's confirm.
    void Accelerate(engine::Ref* sender);
    void doAccelerate();

    // Tabs that this tab offers at a lord level.
    static unsigned tabsFor(int playerLevel);
    // Percentage of the pool bar; 0 without a maximum.
    static float poolPercent(float pool, int maximum);

    // A failed info request is asked again at most this many times in a row.
    static constexpr int kInfoRetries = 3;

    bool isTabEnabled() const { return m_bTab; }
    bool areSlotsCreated() const { return m_bSlotsCreated; }
    int getPoolMax() const { return m_iPoolMax; }
    float getPool() const { return m_fPool; }
    int getSpeedUpsLeft() const { return m_iSpeedUps; }
    // Slot 1 to 3, null before the first reply.
    Hero_ExpUpItem* getSlot(int slot) const;
    // The slot whose speed-up waits for the confirm (0: none).
    int getAcceleratingSlot() const { return m_iAccelerating; }
    engine::LabelTTF* getLoadingLabel() const { return m_pLoading; }
    engine::ProgressTimer* getPoolBar() const { return m_pPoolBar; }
    engine::LabelTTF* getPoolLabel() const { return m_pPoolLabel; }
    engine::LabelTTF* getSpeedUpsLabel() const { return m_pSpeedUpsLabel; }
    engine::MenuItemImage* getSpeedUpButton() const { return m_pSpeedUpButton; }
    HeroTabRow* getTabRow() const { return m_pTabRow; }

protected:
    Hero_ExpUpView() = default;
    friend struct engine::Factory;

private:
    void buildView();
    void buildTabs();
    void openTab(int tab);
    void sendInfo();
    void send(const char* path);
    void applyTraining(const Json::Value& data);
    void restoreSlots();
    static int slotOf(engine::Ref* object);

    Json::Value m_reply;
    bool m_bTab = false;
    engine::LabelTTF* m_pLoading = nullptr;
    bool m_bSlotsCreated = false;
    int m_iPoolMax = 0;
    float m_fPool = 0.0f;
    int m_iSpeedUps = 0;
    Hero_ExpUpItem* m_slots[3] = {nullptr, nullptr, nullptr};
    engine::ProgressTimer* m_pPoolBar = nullptr;
    engine::LabelTTF* m_pPoolLabel = nullptr;
    engine::LabelTTF* m_pSpeedUpsLabel = nullptr;
    engine::MenuItemImage* m_pSpeedUpButton = nullptr;
    HeroTabRow* m_pTabRow = nullptr;
    int m_iAccelerating = 0;
    // Failed info requests asked again in a row; reset by any answer of 200.
    int m_iInfoRetries = 0;
};
