#pragma once

#include <string>
#include <vector>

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
}  // namespace engine

// Describes a tapped consumable with a use button (item bag) or a buy button
// (item shop). Made once per screen, hidden, refilled per tap; it sends its
// own request and raises the done flag that its screen polls.
class CConsumableInformation : public engine::Layer, public DDWarningProp {
public:
    enum { kModeUse = 0, kModeBuy = 1 };

    static CConsumableInformation* create();
    std::string getClassName() const override { return "CConsumableInformation"; }

    int createInfomation(int mode);
    void updateInfomation(int type, int id, int count, const std::string& title, const std::string& description,
                          int price);
    void clean();
    void setPosition(const engine::Point& point) override;

    void useItem(engine::Ref* sender);
    void purchaseItem(engine::Ref* sender);
    void action(int button) override;
    void onRequestCompleted(engine::Node* node, engine::HttpResponse* response);

    // Whether the use button is offered for a type in mode 0.
    static bool usableType(int type);

    bool isDone() const { return m_bDone; }
    void setDone(bool done) { m_bDone = done; }
    // The JSON text of the last reply.
    const std::string& getResponse() const { return m_response; }
    std::vector<std::string>& messages() { return m_messages; }

    int getMode() const { return m_iMode; }
    int getType() const { return m_iType; }
    int getItemId() const { return m_iId; }
    int getCount() const { return m_iCount; }
    int getPrice() const { return m_iPrice; }
    engine::Sprite* getBackground() const { return m_pBackground; }
    engine::LabelTTF* getTitleLabel() const { return m_pTitle; }
    engine::LabelTTF* getDescriptionLabel() const { return m_pDescription; }
    engine::MenuItemImage* getButton() const { return m_pButton; }
    engine::Menu* getMenu() const { return m_pMenu; }

protected:
    CConsumableInformation() = default;
    friend struct engine::Factory;

private:
    int m_iMode = kModeUse;
    int m_iType = 0;
    int m_iId = 0;
    int m_iCount = 0;
    int m_iPrice = 0;
    engine::Sprite* m_pBackground = nullptr;
    engine::LabelTTF* m_pTitle = nullptr;
    engine::LabelTTF* m_pDescription = nullptr;
    engine::MenuItemImage* m_pButton = nullptr;
    engine::Menu* m_pMenu = nullptr;
    bool m_bDone = false;
    std::string m_response;
    std::vector<std::string> m_messages;
    // Buy: the price when the request went out; use: unused.
    PendingReplies<int> m_pending;
};
