/*
 * Builds a skill tooltip once and then only fills or empties it. The background's visibility
 * doubles as the shown flag: updateInfomation turns it on, clear turns it off and isShown reads
 * it.
 */
#include "game/castle/heroes/CSkillInformation.h"

#include <cstdio>

#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Sprite.h"
#include "game/items/model/ItemArt.h"

using namespace engine;

namespace {
constexpr int kZ = 30;
}

CSkillInformation* CSkillInformation::createInfomation() {
    CSkillInformation* layer = createWithInit<CSkillInformation>();
    if (layer) layer->initView();
    // The views are built only when creation succeeded; otherwise the caller gets null.
    return layer;
}

void CSkillInformation::initView() {
    setContentSize(Size(kWidth, kHeight));
    setAnchorPoint(Point(0, 0));
    m_pBackground = itemart::sprite("TanChuKuang_JiNeng.png");
    // An empty sprite replaces a missing picture, so showing, hiding and isShown still work.
    if (!m_pBackground) m_pBackground = Sprite::create();
    m_pBackground->setAnchorPoint(Point(0, 0));
    m_pBackground->setPosition(Point(0, 0));
    m_pBackground->setVisible(false);
    addChild(m_pBackground, kZ);

    auto label = [&](const Size& box, const Point& at) {
        LabelTTF* text = LabelTTF::create("", "Helvetica", 20, box, TextHAlignment::LEFT);
        // The anchor puts x at the left edge and y at the middle of the box: the name, 24 high at
        // y 242, covers 230 to 254.
        text->setAnchorPoint(Point(0, 0.5f));
        text->setPosition(at);
        addChild(text, kZ);
        return text;
    };
    m_pName = label(Size(220, 24), Point(20, 242));
    m_pCooldown = label(Size(220, 24), Point(20, 200));
    m_pCooldown->setColor(Color3B(255, 255, 0));
    m_pDescription = label(Size(230, 200), Point(20, 80));
}

void CSkillInformation::updateInfomation(const std::string& name, int cooldown, const std::string& description) {
    // initView makes the background and the labels together, so this one test covers all four.
    if (!m_pBackground) return;
    m_pBackground->setVisible(true);
    m_pName->setString(name);
    char line[64];
    std::snprintf(line, sizeof line, "冷却时间 %d秒", cooldown);
    m_pCooldown->setString(line);
    m_pDescription->setString(description);
}

void CSkillInformation::clear() {
    if (!m_pBackground) return;
    m_pBackground->setVisible(false);
    m_pName->setString("");
    m_pCooldown->setString("");
    m_pDescription->setString("");
}

bool CSkillInformation::isShown() const { return m_pBackground && m_pBackground->isVisible(); }
