#pragma once

#include <memory>
#include <string>

#include "engine/base/Create.h"
#include "game/items/rewards/PlayerLvRewardVO.h"
#include "game/ui/widgets/ModalLayer.h"

namespace engine {
class HttpResponse;
}  // namespace engine
class PlayerLvReward_Table;

// The level reward list over the castle: one row per level milestone, each
// collected by its own button.
class PlayerLvReward_Scene : public ModalLayer {
public:
    static constexpr int kListReply = 46;
    // The milestones a list shows at most.
    static constexpr size_t kMaxRecords = 200;

    static PlayerLvReward_Scene* create();
    std::string getClassName() const override { return "PlayerLvReward_Scene"; }

    void initUI();
    void setData(float dt = 0);
    void onRequestCompleted(engine::Node* node, engine::HttpResponse* response);
    void closeLayer(engine::Ref* sender);

    PlayerLvReward_Table* getTable() const { return m_pTable; }
    size_t recordCount() const { return m_records ? m_records->size() : 0; }

protected:
    friend struct engine::Factory;
    PlayerLvReward_Scene() = default;
    bool init() override;

private:
    std::shared_ptr<PlayerLvRewardArray> m_records;
    PlayerLvReward_Table* m_pTable = nullptr;
};
