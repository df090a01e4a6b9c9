/*
 * Holds the state of one screen: the owned pieces, the paged grid, the gem stacks and the three
 * sockets. The arrays m_socketPictures, m_fillMarks, m_flashes and m_staged run in parallel, so
 * one index stands for the same socket in each of them. What an inlay or a removal asks for
 * travels in an Inlay record, and onInlaid and onRemoved receive such a record as an argument next
 * to the live members. Index members start at -1 for nothing chosen and pointers start null, so an
 * unset member can be told from a set one.
 */
#pragma once

#include <sqlite3.h>

#include <map>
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
class Texture2D;
class Touch;
}  // namespace engine

class CEquipmentInfomation;
class CGem;
class CGemInformation;
class CGemItem;
class CItemLabel;

// Gem inlay: every piece the player owns in a paged inventory, the chosen
// piece's three sockets, and the gem stacks in a grid that scrolls up and
// down. Gems are staged into the sockets of their kind and inlaid together;
// an inlaid gem can be taken out again after a confirmation.
class CMosaicMenu : public engine::Layer {
public:
    // The reply codes must stay distinct from one another, since a code is what tells one kind of
    // reply from the next.
    static constexpr int kPiecesReply = 8;
    static constexpr int kGemsReply = 15;
    static constexpr int kInlayReply = 17;
    static constexpr int kRemoveReply = 53;

    static CMosaicMenu* create();
    // A scene holding the strengthening screen.
    static engine::Scene* scene();
    ~CMosaicMenu() override;

    std::string getClassName() const override { return "CMosaicMenu"; }

    void GetData(float dt);
    void onRequestCompleted(engine::Node* node, engine::HttpResponse* response);

    void updateItem();
    void sort_Gem();
    void update_MosaicWindow(const engine::Point& point);
    void Mosaic_Item(engine::Ref* sender);
    void send_MosaicRequest();
    // OK of the gem removal confirmation: the removal request.
    virtual void doConfirm();
    void transToCombineMenu(engine::Ref* sender);
    void PageDown();
    void PageUp();
    void ScroolBack();

    void ccTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void ccTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void ccTouchesEnded(const std::vector<engine::Touch*>& touches) override;

    // --- state, for the tests
    const std::vector<CItemLabel*>& pieces() const { return m_pieces; }
    const std::vector<CGemItem*>& stacks() const { return m_stacks; }
    int getSelectedPiece() const { return m_iSelected; }
    int getSelectedSocket() const { return m_iSelectedSocket; }
    int getRemovingSocket() const { return m_iRemoving; }
    // Sockets count from 0 here, and -1 or 3 gives null instead of reading past the array.
    // Inlay::socket counts from 1 to 3, so the two numberings must not be mixed.
    CGem* getStaged(int n) const { return n >= 0 && n < 3 ? m_staged[n] : nullptr; }
    engine::Sprite* getSocketPicture(int n) const { return n >= 0 && n < 3 ? m_socketPictures[n] : nullptr; }
    engine::Sprite* getFillMark(int n) const { return n >= 0 && n < 3 ? m_fillMarks[n] : nullptr; }
    engine::Sprite* getSocketMark() const { return m_pSocketMark; }
    engine::LabelTTF* getNameLabel() const { return m_pName; }
    engine::MenuItemImage* getInlayButton() const { return m_pInlayButton; }
    engine::MenuItemImage* getCombineTab() const { return m_pCombineTab; }
    bool isReady() const { return m_bReady; }
    bool isBusy() const { return m_bBusy; }
    bool hasData() const { return m_bDataArrived; }
    // The page number is kept by the grid alone, which leaves no second copy in this class to hold
    // in step.
    int getPage() const { return m_grid.page(); }
    static const engine::Point kSocketPoints[3];
    static engine::Point pieceHome(int i);
    // The picture of a socket by gem kind ("WuBaoShiKuang.png" for none).
    static std::string socketPicture(int kind);

protected:
    // Outside code cannot construct the layer directly and goes through create(). engine::Factory
    // is a friend because the constructor and init() are both out of public reach.
    CMosaicMenu() = default;
    friend struct engine::Factory;
    bool init() override;

private:
    // A self-contained record of one request. kind and quality are parallel arrays by socket; a
    // kind of 0 is no gem, as itemkinds::gemKind(0) finds no entry. socket stays -1 unless a
    // removal sets it.
    struct Inlay {
        long pieceId = 0;
        int kind[3] = {0, 0, 0};
        int quality[3] = {0, 0, 0};
        int socket = -1;  // removal: 1-3
    };

    void onPieces(const Json::Value& data);
    void onGems(const Json::Value& data);
    // Takes the request as an argument, so the handler need not trust m_iSelected or m_staged to
    // be what they were at the time of sending.
    void onInlaid(const Inlay& request);
    void onRemoved(const Json::Value& root, const Inlay& request);
    void showSocket(int s, int kind, int quality);
    void returnGem(int id, int kind, int quality, int z);
    void stageFrom(int stack);
    void selectPiece(int i);
    // An id still names the same piece after the list is rebuilt or reordered, while an index into
    // m_pieces may not.
    int pieceIndexById(long id) const;
    CGemItem* newStack(int id, int kind, int quality, int count, int z);
    engine::Texture2D* gemTexture(int kind, int quality) const;
    engine::Texture2D* socketTexture(int kind) const;
    void clearStaged(int s, bool toGrid);

    // While this is null, the itemdb lookups return an empty row instead of failing.
    sqlite3* m_db = nullptr;
    std::vector<CItemLabel*> m_pieces;  // owned, one reference each
    std::vector<engine::Sprite*> m_pageFrames;
    PagedGrid m_grid;
    // 0 is a valid index, the first piece, so "none" has to be -1 and a test for a selection must
    // compare with 0, not rely on truth.
    int m_iSelected = -1;
    engine::Sprite* m_pHighlight = nullptr;

    engine::Sprite* m_pIcon = nullptr;
    engine::LabelTTF* m_pName = nullptr;
    engine::Sprite* m_socketPictures[3] = {nullptr, nullptr, nullptr};
    engine::Sprite* m_fillMarks[3] = {nullptr, nullptr, nullptr};
    engine::Sprite* m_flashes[3] = {nullptr, nullptr, nullptr};
    CGem* m_staged[3] = {nullptr, nullptr, nullptr};  // owned
    int m_iSelectedSocket = -1;
    engine::Sprite* m_pSocketMark = nullptr;
    bool m_bWindowBuilt = false;

    std::vector<CGemItem*> m_stacks;
    int m_iTouchedStack = -1;
    // Gem kinds run from 16 to 20 and then jump to 30 and 31, which a map takes without the gaps
    // an array would have.
    std::map<int, std::vector<engine::Texture2D*>> m_gemTextures;
    std::map<int, engine::Texture2D*> m_socketTextures;
    engine::Texture2D* m_pFrameTexture = nullptr;

    int m_iRemoving = -1;
    bool m_bReady = false;
    bool m_bBusy = false;  // an inlay or a removal is under way
    bool m_bDataArrived = false;

    int m_iDragState = 0;
    engine::Point m_lastPoint;
    float m_fStepX = 0.0f;
    float m_fStepY = 0.0f;
    float m_fDragSum = 0.0f;
    // A count of milliseconds outgrows a 32-bit int after about 24.8 days, hence the wider type.
    long long m_touchStartMillis = 0;

    CEquipmentInfomation* m_pEquipPanel = nullptr;
    CGemInformation* m_pGemPanel = nullptr;
    engine::LabelTTF* m_pLoading = nullptr;
    engine::Sprite* m_pPageMarker = nullptr;
    engine::MenuItemImage* m_pInlayButton = nullptr;
    engine::MenuItemImage* m_pCombineTab = nullptr;

    PendingReplies<Inlay> m_pending;
};
