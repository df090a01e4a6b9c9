#pragma once

#include <json/json.h>

#include <string>

#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"
#include "game/ui/widgets/ModalLayer.h"

namespace engine {
class HttpResponse;
class MenuItemImage;
class Node;
class Scene;
}  // namespace engine

class CMyCastle;

// The first-recharge gift over the castle hub: doubled ingots and a hundred
// thousand knife coins for the first top-up. By g_iPayReward the main button
// leads to the ingot top-up (2, nothing bought yet), collects the gift (0) or
// does nothing (1, collected). Swallows every touch below it.
class FirstRechargeReward_Scene : public ModalLayer {
public:
    static constexpr int kClaimReplyId = 52;
    // g_iPayReward.
    enum { kPaid = 0, kCollected = 1, kNotPaid = 2 };

    static FirstRechargeReward_Scene* create();
    static engine::Scene* scene();
    ~FirstRechargeReward_Scene() override;

    std::string getClassName() const override { return "FirstRechargeReward_Scene"; }

    void initUI();
    // The main button.
    void recharge(engine::Ref* sender);
    // The collect reply.
    void onRequestCompleted(engine::Node* node, engine::HttpResponse* response);
    // The close button, also after a claim.
    void closeLayer(engine::Ref* sender);

    // Pictures of the pop-up, taken out of the texture cache when it closes.
    static const char* const kPictures[];
    static const int kPictureCount;

    engine::MenuItemImage* getMainButton() const { return m_pMainButton; }
    engine::MenuItemImage* getCloseButton() const { return m_pCloseButton; }
    // A claim has been sent and not answered yet.
    bool isClaiming() const { return m_bClaiming; }

protected:
    friend struct engine::Factory;
    FirstRechargeReward_Scene() = default;
    bool init() override;

private:
    CMyCastle* castle() const;

    Json::Value m_reply;
    engine::MenuItemImage* m_pMainButton = nullptr;
    engine::MenuItemImage* m_pCloseButton = nullptr;
    bool m_bClaiming = false;
    // The castle a claim was sent from, held until its answer: closed before
    // then, the gift still refreshes that castle's balances.
    engine::RefPtr<CMyCastle> m_claimFrom;
};
