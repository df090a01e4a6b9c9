#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/director/TargetedTouchDelegate.h"
#include "engine/scene/Node.h"

namespace engine {
class LabelTTF;
class Sprite;
class Texture2D;
}  // namespace engine

class CBonuseGem;
class CGem;
class CItem;
struct ItemFields;

// One reward card of the training draw: kinds 1 to 7 a training bonus, 8
// knife coins, 9 hero experience, 10 prestige, 11 a gem, 12 a charm, 13 a
// piece of equipment. Made with `new` by the screen, which puts its parts on
// screen with addTo and releases it when it deals again or goes.
class CBonusCard : public engine::Node, public engine::TargetedTouchDelegate {
public:
    static constexpr int kFirstKind = 1;
    static constexpr int kLastKind = 13;
    static constexpr int kGem = 11;
    static constexpr int kCharm = 12;
    static constexpr int kItem = 13;
    // The amount a training bonus card shows, adds and announces.
    static constexpr int kBonusAmount = 20;
    // Length of the half turn of FlipDown.
    static constexpr float kTurnSeconds = 0.15f;

    // Caption and amount text of kinds 1 to 10 (empty otherwise).
    static std::string caption(int kind);
    static std::string amountText(int kind);
    // The message of a revealed card ("增加20攻击", "获得一块宝石"...); empty for
    // a kind outside 1 to 13.
    static std::string message(int kind);
    // The picture, name and code of a first-quality gem of a gem kind; false
    // for a kind outside the table.
    static bool gemOfType(int gemType, std::string& icon, std::string& name, int& code);

    CBonusCard();
    ~CBonusCard() override;

    std::string getClassName() const override { return "CBonusCard"; }

    // Kinds 1 to 10 and 12.
    int Create(int kind);
    // Kind 11: the gem of that gem kind.
    int Create(int kind, int gemType);
    // Kind 13: the piece of equipment. Its picture is used only when the
    // server's icon text makes a plain file name.
    int Create(int kind, const ItemFields& item);

    // Adds the face at faceZ, the caption, amount or icon at partZ and the
    // item frame at z 0 to the screen.
    void addTo(engine::Node* screen, int faceZ, int partZ);
    // Takes every part off the screen.
    void removeParts();

    using engine::Node::setPosition;
    void setPosition(const engine::Point& position) override;
    // The face turns to the back texture; its parts are hidden.
    void FlipDown(engine::Texture2D* back);
    // Hides or shows the face and its parts.
    void showAll(bool shown);

    // The sprite of the gem, charm or item icon; null for kinds 1 to 10.
    engine::Node* iconNode() const;

    int m_iKind = 0;
    engine::Sprite* m_pFace = nullptr;  // retained
    engine::LabelTTF* m_pCaption = nullptr;
    engine::LabelTTF* m_pAmount = nullptr;
    CGem* m_pGem = nullptr;
    CBonuseGem* m_pCharm = nullptr;
    CItem* m_pItem = nullptr;
    engine::Sprite* m_pItemFrame = nullptr;

private:
    void makeFace();
    void makeFrame();
    void releaseParts();
};
