/*
 * Builds one row of the achievement list and refills it when the table reuses it. create copies
 * the record's values with setData, then initView places the background and labels and fills them
 * through refreshLabels; updateCell repeats just the copying and filling. The row keeps copies and
 * no pointer to the record.
 */
#include "game/castle/achievements/AchievementCell.h"

#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Sprite.h"
#include "game/castle/achievements/AchievementVO.h"

using namespace engine;

namespace {

const char* const kFont = "Arial-BoldMT";
constexpr float kFontSize = 20.0f;

// The fixed box keeps the text area the same whatever the string. The parent holds the label; a
// null result is tolerated by refreshLabels.
LabelTTF* leftLabel(Node* parent, const Size& box, const Point& at) {
    LabelTTF* label = LabelTTF::create("", kFont, kFontSize, box, TextHAlignment::LEFT);
    if (!label) return nullptr;
    label->setPosition(at);
    parent->addChild(label);
    return label;
}

}  // namespace

AchievementCell* AchievementCell::create(AchievementVO* record) {
    auto* cell = new AchievementCell();
    if (!cell->init()) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    // Must come before initView, which ends by writing these values into the labels.
    cell->setData(record);
    cell->initView();
    return cell;
}

// Any value other than 0 counts as complete, here and in statusColor.
const char* AchievementCell::statusText(long long complete) { return complete != 0 ? "已完成" : "未完成"; }

Color3B AchievementCell::statusColor(long long complete) {
    return complete != 0 ? Color3B(10, 245, 10) : Color3B(245, 245, 10);
}

// A null record resets all three values, so a reused row doesn't keep the previous record's text.
void AchievementCell::setData(AchievementVO* record) {
    m_title = record ? record->title : std::string();
    m_depiction = record ? record->depiction : std::string();
    m_complete = record ? record->complete : 0;
}

void AchievementCell::initView() {
    setContentSize(Size(kWidth, kHeight));
    setAnchorPoint(Point(0.0f, 0.0f));
    m_pBackground = Sprite::create("HeiDi.png");
    // Without the picture the row still works, only with no background.
    if (m_pBackground) {
        m_pBackground->setAnchorPoint(Point(0.0f, 0.0f));
        m_pBackground->setPosition(Point(0.0f, 0.0f));
        addChild(m_pBackground);
    }
    m_pTitleLabel = leftLabel(this, Size(350, 24), Point(250, 60));
    m_pDepictionLabel = leftLabel(this, Size(350, 48), Point(250, 10));
    m_pStatusLabel = leftLabel(this, Size(80, 24), Point(500, 41));
    refreshLabels();
}

void AchievementCell::refreshLabels() {
    if (m_pTitleLabel) m_pTitleLabel->setString(m_title);
    if (m_pDepictionLabel) m_pDepictionLabel->setString(m_depiction);
    if (m_pStatusLabel) {
        m_pStatusLabel->setString(statusText(m_complete));
        // Set on each refresh, because a reused row can change from complete to incomplete.
        m_pStatusLabel->setColor(statusColor(m_complete));
    }
}

void AchievementCell::updateCell(AchievementVO* record) {
    setData(record);
    refreshLabels();
}

void AchievementCell::highlight() {}

void AchievementCell::unHighlight() {}

void AchievementCell::collectReward() {}

void AchievementCell::releaseTexture() {}
