/*
 * Ties one milestone record to the nodes its row draws. The record is read once, when the row is
 * created; after that a press runs through collectReward and its answer comes back in
 * onRequestCompleted. The row shares ownership of the record and the list, while its node members
 * are plain pointers to its own children.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/TableViewCell.h"
#include "game/items/rewards/PlayerLvRewardVO.h"

namespace engine {
class HttpResponse;
class LabelTTF;
class Menu;
class Sprite;
}  // namespace engine
class PlayerLvReward_Item;

// One milestone of the level reward list: the level, its gifts and its
// collect button, "已领取" or the greyed button.
class PlayerLvReward_Cell : public engine::TableViewCell {
public:
    static constexpr int kCollectReply = 47;

    static PlayerLvReward_Cell* create(PlayerLvRewardVO* record);
    std::string getClassName() const override { return "PlayerLvReward_Cell"; }

    void setData(PlayerLvRewardVO* record);
    void initView();
    // Keeps the list and its records alive at least as long as the row holds it.
    void setSourceArray(std::shared_ptr<const PlayerLvRewardArray> array) { m_array = std::move(array); }
    void collectReward(engine::Ref* sender);
    void onRequestCompleted(engine::Node* node, engine::HttpResponse* response);
    // While the row is pressed its further gifts show their descriptions.
    void highlight();
    void unHighlight();

    PlayerLvRewardVO* getRecord() const { return m_record.get(); }
    engine::Menu* getButtonMenu() const { return m_pMenu; }
    engine::LabelTTF* getCollectedLabel() const { return m_pCollected; }
    engine::Sprite* getGreyButton() const { return m_pGrey; }
    const std::vector<PlayerLvReward_Item*>& gifts() const { return m_gifts; }
    const std::vector<PlayerLvReward_Item*>& rewardItems() const { return m_items; }

protected:
    friend struct engine::Factory;
    PlayerLvReward_Cell() = default;
    bool init() override { return engine::TableViewCell::init(); }

private:
    void showCollected();

    engine::RefPtr<PlayerLvRewardVO> m_record;
    std::shared_ptr<const PlayerLvRewardArray> m_array;
    // Copies taken by setData. Of these only m_state changes later, together with the record, when
    // a collect succeeds.
    long long m_level = 0;
    long long m_state = 1;
    long long m_daoBi = 0;
    long long m_yuanBao = 0;
    // Null when the record's amount is below 1; the same holds for the ingots.
    PlayerLvReward_Item* m_pDaoBi = nullptr;
    PlayerLvReward_Item* m_pYuanBao = nullptr;
    std::vector<PlayerLvReward_Item*> m_items;  // the further gifts
    std::vector<PlayerLvReward_Item*> m_gifts;  // every gift, in row order
    engine::LabelTTF* m_pLevel = nullptr;
    // Set only while the milestone is collectable, and null again once it has been collected.
    engine::Menu* m_pMenu = nullptr;
    engine::LabelTTF* m_pCollected = nullptr;
    // Set only for state 2, a milestone still to come.
    engine::Sprite* m_pGrey = nullptr;
};
