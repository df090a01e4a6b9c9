/*
 * Declares the layer for raising a piece's level, with its paged inventory, its labels and the
 * record of an attempt on its way. Two reply numbers share one callback: the list and the result
 * of an attempt. The inventory, the selection and the labels live in the layer itself, while the
 * paging arithmetic is left to m_grid. The public getters read that state without changing it.
 */
#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"
#include "game/items/model/PendingReplies.h"
#include "game/ui/widgets/PagedGrid.h"

namespace engine {
class HttpResponse;
class LabelTTF;
class MenuItemImage;
class Scene;
class Sprite;
class Touch;
}  // namespace engine

class CItemLabel;

// Strengthening: every piece in a paged inventory; the chosen piece's values
// now and after one more level, the cost in knife coins and the chance. The
// server decides whether an attempt succeeds.
class CEnchantMenu : public engine::Layer {
public:
    // The reply numbers tell the two kinds of answer apart, since both arrive through
    // onRequestCompleted.
    static constexpr int kListReply = 10;
    static constexpr int kStrengthenReply = 11;

    static CEnchantMenu* create();
    static engine::Scene* scene();
    ~CEnchantMenu() override;

    std::string getClassName() const override { return "CEnchantMenu"; }

    void GetData(float dt);
    void onRequestCompleted(engine::Node* node, engine::HttpResponse* response);
    void updateItem();
    virtual void upgrade(engine::Ref* sender);
    void doUpgradeSchedule(float dt);
    void PageDown();
    void PageUp();
    void ScroolBack();

    void ccTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void ccTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void ccTouchesEnded(const std::vector<engine::Touch*>& touches) override;

    // --- state, for the tests
    const std::vector<CItemLabel*>& pieces() const { return m_pieces; }
    int getSelected() const { return m_iSelected; }
    bool isReady() const { return m_bReady; }
    bool isIdle() const { return m_bIdle; }
    bool hasData() const { return m_bDataArrived; }
    int getPage() const { return m_grid.page(); }
    engine::LabelTTF* getLevelLabel() const { return m_pLevel; }
    engine::LabelTTF* getNextLevelLabel() const { return m_pNextLevel; }
    // Any n other than 0 gives the second label, so an index out of range is not reported here,
    // unlike in getStatCaption.
    engine::LabelTTF* getStatValue(int n) const { return n == 0 ? m_pStat1 : m_pStat2; }
    engine::LabelTTF* getNextValue(int n) const { return n == 0 ? m_pNext1 : m_pNext2; }
    // Valid for 0 to 3; any other n gives null, so the caller has to check.
    engine::LabelTTF* getStatCaption(int n) const { return n >= 0 && n < 4 ? m_captions[n] : nullptr; }
    engine::LabelTTF* getCostLabel() const { return m_pCost; }
    engine::LabelTTF* getRateLabel() const { return m_pRate; }
    engine::LabelTTF* getCoinLabel() const { return m_pCoins; }
    engine::LabelTTF* getNameLabel() const { return m_pName; }
    engine::Sprite* getCoinTip() const { return m_pCoinTip; }
    engine::Sprite* getSuccessTip() const { return m_pSuccessTip; }
    engine::Sprite* getFailureTip() const { return m_pFailureTip; }
    engine::MenuItemImage* getButton() const { return m_pButton; }
    static engine::Point pieceHome(int i);

protected:
    // The constructor and init are protected, so engine::Factory needs friendship to reach them.
    friend struct engine::Factory;
    CEnchantMenu() = default;
    bool init() override;

private:
    // What has to be remembered about one attempt until its reply comes. The piece is named by id
    // and not by index, because an index into m_pieces means nothing once the list is rebuilt.
    struct Attempt {
        long pieceId = 0;
        int cost = 0;
        int nextStat1 = 0;
    };

    void onList(const Json::Value& data);
    void onAttempt(int code, const Json::Value& root, const Attempt& attempt);
    void showCoins();
    // Turns the id kept in an Attempt back into a position in m_pieces.
    int pieceIndexById(long id) const;

    sqlite3* m_db = nullptr;
    std::vector<CItemLabel*> m_pieces;  // owned, one reference each
    std::vector<engine::Sprite*> m_pageFrames;
    PagedGrid m_grid;
    // Index into m_pieces; -1 while no piece is chosen.
    int m_iSelected = -1;
    engine::Sprite* m_pHighlight = nullptr;
    bool m_bReady = false;
    bool m_bIdle = true;
    bool m_bDataArrived = false;
    Attempt m_next;  // sent on the next frame

    // The drag fields describe one gesture: the last point seen, the latest step and the sum of
    // the steps.
    int m_iDragState = 0;
    engine::Point m_lastPoint;
    float m_fStep = 0.0f;
    float m_fDragSum = 0.0f;

    engine::LabelTTF* m_pLoading = nullptr;
    engine::Sprite* m_pIcon = nullptr;
    engine::Sprite* m_pFlash = nullptr;
    engine::LabelTTF* m_pName = nullptr;
    engine::LabelTTF* m_pLevel = nullptr;
    engine::LabelTTF* m_pNextLevel = nullptr;
    engine::LabelTTF* m_captions[4] = {nullptr, nullptr, nullptr, nullptr};
    engine::LabelTTF* m_pStat1 = nullptr;
    engine::LabelTTF* m_pStat2 = nullptr;
    engine::LabelTTF* m_pNext1 = nullptr;
    engine::LabelTTF* m_pNext2 = nullptr;
    engine::LabelTTF* m_pCost = nullptr;
    engine::LabelTTF* m_pRate = nullptr;
    engine::LabelTTF* m_pCoins = nullptr;
    engine::Sprite* m_pCoinTip = nullptr;
    engine::Sprite* m_pSuccessTip = nullptr;
    engine::Sprite* m_pFailureTip = nullptr;
    engine::Sprite* m_pPageMarker = nullptr;
    engine::MenuItemImage* m_pButton = nullptr;

    // Keeps an Attempt beside each request sent, so that the reply can be matched to the piece and
    // values it was made for.
    PendingReplies<Attempt> m_pending;
};
