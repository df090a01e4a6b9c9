/*
 * Reads a skill's texts from the database and, separately, shows three texts in a tooltip. The
 * lookup and the view do not call each other: a caller has to carry the row's texts to create or
 * updateSkillInfo. A background or label that could not be made stays null and is skipped.
 */
#include "game/battle/campaign/skillInfoView.h"

#include "engine/base/Log.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Sprite.h"
#include "game/core/stores/ReadIniDb.h"
#include "game/core/stores/SqlQuery.h"
#include "game/core/stores/SqlRows.h"
#include "game/ui/layout/ScreenLayout.h"

using namespace engine;

namespace {

const char* const kFont = "Arial-BoldMT";
constexpr float kFontSize = 24.0f;

LabelTTF* addLabel(Node* parent, const std::string& text, const Point& at, const Size& box = Size()) {
    LabelTTF* label = LabelTTF::create(text, kFont, kFontSize, box, TextHAlignment::LEFT);
    if (!label) return nullptr;
    // Anchored at the middle of the left edge, so texts of different lengths start at the same x.
    label->setAnchorPoint(Point(0.0f, 0.5f));
    label->setPosition(at);
    parent->addChild(label);
    return label;
}

}  // namespace

skillInfoView::SkillRow skillInfoView::readSkillRow(long long id) {
    SkillRow row;
    sqlite3* db = ReadIniDb::openSql("Data_m.db", 0, true);
    if (!db) return row;
    SqlRows rows;
    const int rc = SqlQuery::select(db, "select t_skill.* from t_skill where ID = ?", {id}, rows);
    // Closed before the result is checked, so the failing and the successful path both leave the
    // database closed.
    ReadIniDb::closeSql();
    if (rc != SQLITE_OK || rows.empty()) {
        log("t_skill: no row for skill %lld", id);
        return row;
    }
    row.found = true;
    row.description = rows.text(0, 0);
    row.name = rows.text(0, 3);
    // Column 5 is kept twice: create takes the cooldown as text, updateSkillInfo as a number.
    row.cooldown = rows.text(0, 5);
    row.cooldownSeconds = rows.intValue(0, 5);
    return row;
}

skillInfoView* skillInfoView::create(const std::string& name, const std::string& cooldown,
                                     const std::string& description) {
    return createWithInit<skillInfoView>(name, cooldown, description);
}

bool skillInfoView::init(const std::string& name, const std::string& cooldown, const std::string& description) {
    if (!Node::init()) return false;
    m_pBackground = Sprite::create("TanChuKuang_JiNeng.png");
    if (m_pBackground) {
        m_pBackground->setPosition(Point(0.0f, 0.0f));
        ScreenLayout::halveOnSmallWindowInPixels({m_pBackground});
        addChild(m_pBackground);
    }
    m_pName = addLabel(this, name, Point(-110.0f, 110.0f));
    m_pCooldown = addLabel(this, "CD " + cooldown + " 秒", Point(-110.0f, 70.0f));
    // The box makes a long description wrap at a width of 220; the other two labels have none and
    // stay on one line.
    m_pDescription = addLabel(this, description, Point(-110.0f, -20.0f), Size(220.0f, 150.0f));
    return true;
}

void skillInfoView::updateSkillInfo(const std::string& name, int cooldown, const std::string& description) {
    if (m_pName) m_pName->setString(name);
    if (m_pCooldown) m_pCooldown->setString("技能CD " + std::to_string(cooldown));
    if (m_pDescription) m_pDescription->setString(description);
}
