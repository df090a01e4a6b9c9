/*
 * Builds a modal board with its picture, two buttons and an empty mask, then asks the server for
 * the notice text one scheduler step later. The reply sets the loaded flag that closeLayer waits
 * for, works out the text height and puts the label inside the mask, so the scissor band cuts it.
 * Touch moves then shift the label vertically within limits taken from that height. The mask has
 * to exist before any text is shown, since showText adds the label to it.
 */
#include "game/castle/notice/CBillboard.h"

#include <algorithm>
#include <cmath>

#include "engine/director/Touch.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Sprite.h"
#include "game/castle/notice/CBillMask.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/core/server/HttpPost.h"
#include "game/ui/layout/ScreenLayout.h"

using namespace engine;

namespace {

const char* const kProductTitle = "琥珀潮";
constexpr float kTextWidth = 600.0f;
constexpr float kBytesPerLine = 84.0f;
constexpr float kLineHeight = 38.0f;
constexpr float kTitleHeight = 100.0f;

}  // namespace

CBillboard* CBillboard::create() { return engine::createWithInit<CBillboard>(); }

bool CBillboard::init() {
    if (!ModalLayer::init()) return false;
    // A delay of 0 leaves the request to the scheduler, so init returns, with the UI built, before
    // GetData runs.
    scheduleOnce(schedule_selector(CBillboard::GetData), 0.0f);
    initUI();
    setTouchEnabled(true);
    return true;
}

void CBillboard::initUI() {
    setContentSize(Size(ScreenLayout::kDesignWidth, ScreenLayout::kDesignHeight));
    setAnchorPoint(Point(0.0f, 0.0f));

    m_pBackground = Sprite::create("GuanFangGongGao_bj.png");
    // A missing picture only leaves the background out; the buttons and the mask are still made.
    if (m_pBackground) {
        m_pBackground->setAnchorPoint(Point(0.0f, 0.0f));
        m_pBackground->setPosition(Point(0.0f, 0.0f));
        m_pBackground->setScale(2.0f);
        ScreenLayout::halveOnSmallFrame({m_pBackground});
        addChild(m_pBackground);
    }

    m_pMenu = Menu::create();
    m_pMenu->setPosition(Point(0.0f, 0.0f));
    // Both buttons lead to closeLayer, so they follow the same rule about waiting for the reply.
    if (MenuItemImage* ok = MenuItemImage::create("QueDing_button.png", "QueDing_button_click.png", this,
                                                  menu_selector(CBillboard::closeLayer))) {
        ok->setPosition(Point(480, 90));
        m_pMenu->addChild(ok);
    }
    if (MenuItemImage* close = MenuItemImage::create("s_back-hd.png", "s_back_click-hd.png", this,
                                                     menu_selector(CBillboard::closeLayer))) {
        close->setPosition(Point(783, 545));
        m_pMenu->addChild(close);
    }
    addChild(m_pMenu);

    m_pMask = CBillMask::create();
    // The clip rectangle starts out empty, so it is worked out here, before the mask is first
    // drawn.
    m_pMask->setWH();
    m_pMask->setAnchorPoint(Point(0.0f, 0.0f));
    m_pMask->setPosition(Point(0.0f, 0.0f));
    addChild(m_pMask);
}

void CBillboard::GetData(float /*dt*/) {
    HttpPost::getInstance()->send("/placard.txt", this, httpresponse_selector(CBillboard::onRequestCompleted), "td");
}

float CBillboard::textHeightFor(size_t bytes, size_t lineBreaks) {
    // The sum is rounded up once, after the breaks are added: 200 bytes with 3 breaks give 2.38 +
    // 3 = 5.38, so 6 lines and 228 points. Bytes are counted, not characters, so a three-byte
    // UTF-8 character weighs three times as much as an ASCII one.
    const double lines = std::ceil(static_cast<double>(bytes) / kBytesPerLine + static_cast<double>(lineBreaks));
    return static_cast<float>(lines * kLineHeight);
}

void CBillboard::onRequestCompleted(Node* /*sender*/, HttpResponse* response) {
    // Set before the body is looked at, so a reply without text also lets the player close the
    // board.
    m_bLoaded = true;
    const char* body = HttpPost::getResponseTxt(response);
    if (!body) {
        // Without a body the product title stands in, but a label already on show is left alone.
        if (!m_pTextLabel) showText(kProductTitle, kTitleHeight);
        return;
    }
    const std::string text(body);
    m_fTextHeight = textHeightFor(text.size(), static_cast<size_t>(std::count(text.begin(), text.end(), '\n')));
    if (m_pTextLabel) {
        m_pTextLabel->setString(text);
    } else {
        showText(text, m_fTextHeight);
    }
}

void CBillboard::showText(const std::string& text, float height) {
    m_pTextLabel = LabelTTF::create(text, "Arial-BoldMT", 20.0f, Size(kTextWidth, height), TextHAlignment::LEFT,
                                    TextVAlignment::TOP);
    if (!m_pTextLabel) return;
    // Anchored at its top left corner, the text hangs down from kTextTop whatever its height.
    m_pTextLabel->setAnchorPoint(Point(0.0f, 1.0f));
    m_pTextLabel->setPosition(Point(kTextLeft, kTextTop));
    m_pMask->addChild(m_pTextLabel);
}

void CBillboard::closeLayer(Ref* /*sender*/) {
    // Runs on every tap of either button, before the check that may keep the board open.
    DDPlayMusic::getIntance()->playMenuMusic(4);
    // Without a parent the board is already removed, so a second tap in the same frame stops here.
    if (!m_bLoaded || !getParent()) return;
    // The call comes from one of the board's own buttons: keep it to the end
    // of the frame.
    retain();
    // Balances the retain above: the extra reference goes when the autorelease pool is drained.
    autorelease();
    removeFromParentAndCleanup(true);
}

bool CBillboard::ccTouchBegan(Touch* touch) {
    m_lastTouch = touch->getLocation();
    return true;
}

void CBillboard::ccTouchMoved(Touch* touch) {
    const Point now = touch->getLocation();
    const float dy = now.y - m_lastTouch.y;
    // Updated even while there is no label, so text that arrives in the middle of a drag moves
    // only by the next step, not by the whole distance so far.
    m_lastTouch = now;
    if (!m_pTextLabel) return;
    const float top = std::min(std::max(m_pTextLabel->getPositionY() + dy, kTextTop), m_fTextHeight + kTextBottomLimit);
    m_pTextLabel->setPositionY(top);
}
