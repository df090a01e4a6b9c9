/*
 * Declares a gem panel that its owner creates once and refills for each tap. createInfomation
 * comes first, then updateInfomation and clean alternate as gems are tapped and dismissed. The
 * owner learns of a finished purchase by reading the done flag, and DDWarningProp lets the panel
 * hear the answer to the too-few-ingots warning.
 */
#pragma once

#include <sqlite3.h>

#include <string>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"
#include "game/items/model/ItemDatabase.h"
#include "game/items/model/PendingReplies.h"
#include "game/ui/dialogs/DDWarningProp.h"

namespace engine {
class HttpResponse;
class LabelTTF;
class Menu;
class MenuItemImage;
class Node;
class Sprite;
}  // namespace engine

// Describes a tapped gem; with a buy button in the gem shop, without one in
// the gem bag, combining and inlay screens.
class CGemInformation : public engine::Layer, public DDWarningProp {
public:
    enum { kModeNoButton = 0, kModeBuy = 1 };

    // The constructor is protected, so instances come from here, through engine::Factory.
    static CGemInformation* create();
    ~CGemInformation() override;
    std::string getClassName() const override { return "CGemInformation"; }

    int createInfomation(int mode);
    void updateInfomation(int shopId, int kind, int quality, int price);
    void clean();
    void setPosition(const engine::Point& point) override;

    void PurchaseItem(engine::Ref* sender);
    // Answers the too-few-ingots warning by opening the ingot shop, whatever the button value.
    void action(int button) override;
    void onRequestCompleted(engine::Node* node, engine::HttpResponse* response);

    bool isDone() const { return m_bDone; }
    // Lets the owner lower the flag once it has handled a purchase; updateInfomation lowers it
    // too.
    void setDone(bool done) { m_bDone = done; }
    int getMode() const { return m_iMode; }
    int getShopId() const { return m_iShopId; }
    int getPrice() const { return m_iPrice; }
    const itemdb::GemRow& getRow() const { return m_row; }
    engine::Sprite* getBackground() const { return m_pBackground; }
    engine::LabelTTF* getTitleLabel() const { return m_pTitle; }
    engine::LabelTTF* getDescriptionLabel() const { return m_pDescription; }
    engine::LabelTTF* getStatLabel() const { return m_pStat; }
    engine::LabelTTF* getValueLabel() const { return m_pValue; }
    engine::MenuItemImage* getButton() const { return m_pButton; }

protected:
    CGemInformation() = default;
    friend struct engine::Factory;

private:
    int m_iMode = kModeNoButton;
    int m_iShopId = 0;
    int m_iPrice = 0;
    // Opened by createInfomation and closed by the destructor, so it serves every lookup in
    // between.
    sqlite3* m_db = nullptr;
    // The last gem looked up; clean() empties the labels but leaves this row in place.
    itemdb::GemRow m_row;
    engine::Sprite* m_pBackground = nullptr;
    engine::LabelTTF* m_pTitle = nullptr;
    engine::LabelTTF* m_pDescription = nullptr;
    engine::LabelTTF* m_pStat = nullptr;
    engine::LabelTTF* m_pValue = nullptr;
    // Stays null outside buy mode, so check it before use.
    engine::MenuItemImage* m_pButton = nullptr;
    engine::Menu* m_pMenu = nullptr;
    bool m_bDone = false;
    PendingReplies<int> m_pending;  // the price when the request went out
};
