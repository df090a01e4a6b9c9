/*
 * Sends enemies inside the skill's square back to an early point of their path every quarter
 * second until the delay runs out. castTo starts the end timer, the polling timer and the looping
 * sprites at the skill and at the path starts. Logic moves the enemies, and endSkill stops the
 * polling, parks the skill and removes the markers.
 */
#include "game/battle/skills/skill_11.h"

#include "engine/base/RefPtr.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/battle/enemies/Enemy.h"
#include "game/battle/skills/SkillActions.h"
#include "game/core/app/DataModel.h"

using namespace engine;

skill_11* skill_11::initSkill(const gk_data::_class_Skill& record) {
    skill_11* skill = new skill_11();
    if (!skill->initWithRecord(record, "DiaoHuLiShan")) {
        delete skill;
        return nullptr;
    }
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("DiaoHuLiShan.plist");
    skill->m_effect = SkillActions::effectSprite("DiaoHuLiShan_s_001.png");
    skill->m_effect->setAnchorPoint(Point(0.5f, 0.5f));
    skill->m_effect->setScale(windowScale(SkillActions::scaleToWidth(skill->m_effect, skill->getRange())));
    skill->addChild(skill->m_effect);
    skill->initAnimation();
    skill->autorelease();
    return skill;
}

void skill_11::initAnimation() { frameSequence("diaohulishan", "DiaoHuLiShan_r_%d%d%d.png", 1, 20, 0.1f); }

void skill_11::castTo(const Point& point) {
    // A cast during the effect ends the one under way first.
    endEffect();
    setPosition(point);
    scheduleEnd(getDelay());
    schedule(schedule_selector(skill_11::Logic), kLogicInterval);
    m_effect->stopAllActions();
    m_effect->runAction(SkillActions::playForever("diaohulishan"));
    const std::vector<Point>& starts = DataModel::getModel()->pathStarts;
    for (size_t i = 0; i < starts.size(); ++i) {
        Sprite* marker = addMarker(starts[i], static_cast<int>(starts[i].y), kMarkerTag + static_cast<int>(i));
        if (!marker) continue;
        marker->setScale(windowScale(0.5f));
        marker->runAction(SkillActions::playForever("diaohulishan"));
        // Index plus one, not a count: if starts 0 and 2 get markers and 1 does not, this is 3, so
        // the tag range given to removeMarkers still reaches the last marker.
        m_markers = static_cast<int>(i) + 1;
    }
}

void skill_11::Logic(float) {
    for (Enemy* enemy : enemiesIn(skillSquare())) {
        // A dying enemy keeps its last steps (its death runs on its actions).
        if (enemy->isDying() || enemy->getEnemyState() == kEnemyDead) continue;
        RefPtr<Enemy> keep(enemy);
        const std::vector<Point>& path = enemy->getPath();
        enemy->stopWalking();
        enemy->setCurWaypoint(1);
        // Index 1 matches the waypoint set above. A path of one point falls back to index 0, and
        // an empty path leaves the enemy where it stands.
        if (!path.empty()) enemy->setPosition(path[path.size() > 1 ? 1 : 0]);
        enemy->stopAllActions();
        // The new walk starts last, so the stop calls above cannot cancel it.
        enemy->FollowPathMove();
    }
}

void skill_11::endSkill() {
    unschedule(schedule_selector(skill_11::Logic));
    AnimationFinished();
    removeMarkers(kMarkerTag, m_markers);
    m_markers = 0;
}

void skill_11::AnimationFinished() {
    park(parkedAt());
    m_effect->stopAllActions();
}
