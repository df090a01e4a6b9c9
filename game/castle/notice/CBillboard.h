#pragma once

#include <cstddef>
#include <string>

#include "engine/base/Create.h"
#include "engine/base/Geometry.h"
#include "game/ui/widgets/ModalLayer.h"

namespace engine {
class HttpResponse;
class LabelTTF;
class Menu;
class Node;
class Sprite;
class Touch;
}  // namespace engine

class CBillMask;

// The official notice over the title screen: "/placard.txt" fetched as plain
// text, shown in a clipped band and dragged up and down. OK and close remove
// the board once the reply has arrived. Swallows every touch while shown.
class CBillboard : public ModalLayer {
public:
    // Top left corner of the text, and the lowest its bottom may rise to.
    static constexpr float kTextLeft = 185.0f;
    static constexpr float kTextTop = 470.0f;
    static constexpr float kTextBottomLimit = 140.0f;

    static CBillboard* create();

    bool init() override;
    std::string getClassName() const override { return "CBillboard"; }

    // Sends the request (runs once, the frame after the board is made).
    void GetData(float dt);
    void initUI();
    void onRequestCompleted(engine::Node* sender, engine::HttpResponse* response);
    // OK and close: remove the board, once the reply is in.
    void closeLayer(engine::Ref* sender);

    // Swallowing, as every modal layer; a drag moves the text.
    bool ccTouchBegan(engine::Touch* touch) override;
    void ccTouchMoved(engine::Touch* touch) override;

    // Height in points of a text of `bytes` bytes with `lineBreaks` line
    // breaks: 84 bytes a line of the 600-point box, 38 points a line.
    static float textHeightFor(size_t bytes, size_t lineBreaks);

    float getTextHeight() const { return m_fTextHeight; }
    bool isLoaded() const { return m_bLoaded; }
    engine::LabelTTF* getTextLabel() const { return m_pTextLabel; }
    CBillMask* getMask() const { return m_pMask; }
    engine::Menu* getMenu() const { return m_pMenu; }
    engine::Sprite* getBackground() const { return m_pBackground; }

protected:
    friend struct engine::Factory;
    CBillboard() = default;

private:
    void showText(const std::string& text, float height);

    float m_fTextHeight = 0.0f;
    bool m_bLoaded = false;
    engine::Point m_lastTouch;
    engine::LabelTTF* m_pTextLabel = nullptr;
    CBillMask* m_pMask = nullptr;
    engine::Menu* m_pMenu = nullptr;
    engine::Sprite* m_pBackground = nullptr;
};
