#pragma once

#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "game/ui/widgets/ModalLayer.h"

namespace engine {
class HttpResponse;
class MenuItem;
}  // namespace engine
class RewardItem;

// The sign-in board over the castle: seven days, the collectable ones
// collected one by one; in a test build a button adds a day on the server.
class LoginReward_Scene : public ModalLayer {
public:
    static constexpr int kBoardReply = 44;
    static constexpr int kAddDayReply = 10004;
    static constexpr int kDays = 7;

    static LoginReward_Scene* create();
    ~LoginReward_Scene() override;
    std::string getClassName() const override { return "LoginReward_Scene"; }

    void initUI();
    void setData(float dt = 0);
    void onRequestCompleted(engine::Node* node, engine::HttpResponse* response);
    void addLoginDays(engine::Ref* sender);
    void closeLayer(engine::Ref* sender);

    const std::vector<RewardItem*>& cells() const { return m_cells; }
    engine::MenuItem* getAddDayButton() const { return m_pAddDay; }

protected:
    friend struct engine::Factory;
    LoginReward_Scene() = default;
    bool init() override;

private:
    void clearCells();

    std::vector<RewardItem*> m_cells;  // retained
    engine::MenuItem* m_pAddDay = nullptr;
};
