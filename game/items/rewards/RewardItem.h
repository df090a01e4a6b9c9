/*
 * Holds the state of one sign-in day and the nodes that show it. Create fills the item from the
 * server's values; from then on the state changes only through collectReward and its reply in
 * onRequestCompleted. The node members are plain pointers to children and are null where the state
 * has no such node.
 */
#pragma once

#include <string>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"

namespace engine {
class HttpResponse;
class Menu;
class Sprite;
}  // namespace engine

// One day of the sign-in board: its reward, and its collect button while the
// day can be collected.
class RewardItem : public engine::Layer {
public:
    // Only kCollectable offers a button. A value outside the three is kept as it is and drawn like
    // kToCome.
    enum State { kCollectable = 0, kCollected = 1, kToCome = 2 };
    enum Type { kKnifeCoins = 1, kGoldenChests = 2 };
    static constexpr int kSignReply = 45;

    static RewardItem* Create(int id, int date, int type, int num, int state);
    std::string getClassName() const override { return "RewardItem"; }

    void setData(int id, int date, int type, int num, int state);
    void initView();
    void collectReward(engine::Ref* sender);
    void onRequestCompleted(engine::Node* node, engine::HttpResponse* response);
    void releaseTexture();

    int getId() const { return m_id; }
    int getState() const { return m_state; }
    bool isWaiting() const { return m_bWaiting; }
    engine::Menu* getButtonMenu() const { return m_pMenu; }
    engine::Sprite* getGlow() const { return m_pGlow; }
    engine::Sprite* getEffect() const { return m_pEffect; }
    const std::string& getIcon() const { return m_icon; }
    engine::Point iconPosition() const;

protected:
    friend struct engine::Factory;
    RewardItem() = default;
    bool init() override;

private:
    const char* frameName() const;

    int m_id = 0;
    int m_type = kKnifeCoins;
    int m_num = 0;
    // Until setData has run, the day counts as still to come and cannot be claimed.
    int m_state = kToCome;
    // True from a sent claim until its reply; meanwhile further presses are ignored.
    bool m_bWaiting = false;
    engine::Sprite* m_pGlow = nullptr;
    // Exists only while the day is collectable.
    engine::Sprite* m_pEffect = nullptr;
    engine::Menu* m_pMenu = nullptr;
    // File name of the icon, needed to draw it again after the claim and to release its texture.
    std::string m_icon;
};
