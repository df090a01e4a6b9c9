#pragma once

#include <sqlite3.h>

#include <map>
#include <string>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"
#include "game/items/model/PendingReplies.h"
#include "game/ui/dialogs/DDWarningProp.h"

namespace engine {
class HttpResponse;
class LabelTTF;
class Menu;
class MenuItemImage;
class Node;
class Sprite;
class Texture2D;
}  // namespace engine

class CGem;

// The panel showing one piece of equipment next to the grid it was tapped
// in, with one button by mode: equip, sell, buy or unequip. Made once per
// screen and refilled per tap. The equip and unequip buttons only post
// "EquipmentITEM" and "UnEquipmentITEM" for the owning screen; selling and
// buying send their own requests and raise the sold and bought flags.
class CEquipmentInfomation : public engine::Layer, public DDWarningProp {
public:
    enum { kModeEquip = 0, kModeSell = 1, kModeBuy = 2, kModeUnequip = 3 };
    static constexpr const char* kEquipNotification = "EquipmentITEM";
    static constexpr const char* kUnequipNotification = "UnEquipmentITEM";

    static CEquipmentInfomation* create();
    ~CEquipmentInfomation() override;
    std::string getClassName() const override { return "CEquipmentInfomation"; }

    // Builds the panel for the mode (any other value: no button); 1.
    int createInfomation(int mode);
    void updateInfomation(engine::Texture2D* texture, const std::string& name, int type, int quality, int extra,
                          int stat1, int stat2, int price, int level, int socket1Kind, int socket1Quality,
                          int socket2Kind, int socket2Quality, int socket3Kind, int socket3Quality, int id,
                          int ingotPrice);
    // Socket pictures off, socket texts empty, the panel hidden.
    void clean();
    // x above 800 moves 160 left; y is kept within 240-380.
    void setPosition(const engine::Point& point) override;
    void updateHeroID(int heroId) { m_iHeroId = heroId; }

    // Buttons.
    void equipItem(engine::Ref* sender);
    void unEquipmentItem(engine::Ref* sender);
    void popupMenu(engine::Ref* sender);
    void purchaseItem(engine::Ref* sender);
    // OK of the sale confirmation: the sale request.
    virtual void doConfirm();
    // OK of the too-few-ingots warning: the ingot shop.
    void action(int button) override;
    void onRequestCompleted(engine::Node* node, engine::HttpResponse* response);

    bool isSold() const { return m_bSold; }
    bool isBought() const { return m_bBought; }
    void setSold(bool sold) { m_bSold = sold; }
    void setBought(bool bought) { m_bBought = bought; }

    // --- the shown piece and the parts, for the owning screen and the tests
    int getMode() const { return m_iMode; }
    int getItemId() const { return m_iId; }
    int getItemType() const { return m_iType; }
    const std::string& getItemName() const { return m_name; }
    int getIngotPrice() const { return m_iIngotPrice; }
    int getHeroId() const { return m_iHeroId; }
    engine::Sprite* getBackground() const { return m_pBackground; }
    engine::Sprite* getIcon() const { return m_pIcon; }
    engine::LabelTTF* getNameLabel() const { return m_pName; }
    engine::LabelTTF* getTypeLabel() const { return m_pType; }
    engine::LabelTTF* getLevelLabel() const { return m_pLevel; }
    engine::LabelTTF* getStatCaption(int n) const { return n == 0 ? m_pStat1Caption : m_pStat2Caption; }
    engine::LabelTTF* getStatValue(int n) const { return n == 0 ? m_pStat1Value : m_pStat2Value; }
    engine::LabelTTF* getPriceLabel() const { return m_pPrice; }
    engine::LabelTTF* getSocketLabel(int n) const { return n >= 0 && n < 3 ? m_pSocketLabel[n] : nullptr; }
    // The picture shown for socket n: the gem's sprite or the empty socket's.
    engine::Sprite* getSocketPicture(int n) const;
    CGem* getSocketGem(int n) const { return n >= 0 && n < 3 ? m_pSocketGem[n] : nullptr; }
    engine::MenuItemImage* getButton() const { return m_pButton; }
    engine::Menu* getMenu() const { return m_pMenu; }

    static const engine::Point kSocketPicturePositions[3];

protected:
    CEquipmentInfomation() = default;
    friend struct engine::Factory;

private:
    void showSocket(int n, int kind, int quality);
    engine::LabelTTF* addLabel(float size, const engine::Size& box, const engine::Point& at);

    sqlite3* m_db = nullptr;
    engine::Sprite* m_pBackground = nullptr;
    engine::Sprite* m_pIcon = nullptr;
    engine::LabelTTF* m_pName = nullptr;
    engine::LabelTTF* m_pType = nullptr;
    engine::LabelTTF* m_pLevel = nullptr;
    engine::LabelTTF* m_pStat1Caption = nullptr;
    engine::LabelTTF* m_pStat1Value = nullptr;
    engine::LabelTTF* m_pStat2Caption = nullptr;
    engine::LabelTTF* m_pStat2Value = nullptr;
    engine::LabelTTF* m_pPriceCaption = nullptr;
    engine::LabelTTF* m_pPrice = nullptr;
    engine::LabelTTF* m_pSocketLabel[3] = {nullptr, nullptr, nullptr};
    CGem* m_pSocketGem[3] = {nullptr, nullptr, nullptr};              // owned
    engine::Sprite* m_pEmptySocket[3] = {nullptr, nullptr, nullptr};  // children while shown
    std::map<int, std::string> m_emptySocketNames;                    // gem kind -> picture
    std::map<int, engine::Texture2D*> m_emptySocketTextures;          // gem kind -> its texture
    int m_iMode = -1;
    engine::MenuItemImage* m_pButton = nullptr;
    engine::Menu* m_pMenu = nullptr;
    int m_iType = 0;
    std::string m_name;
    int m_iId = 0;
    int m_iIngotPrice = 0;
    bool m_bSold = false;
    bool m_bBought = false;
    int m_iHeroId = 0;
    // Buy: the ingot price when the request went out.
    PendingReplies<int> m_pending;
};
