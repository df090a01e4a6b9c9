/*
 * Feeds the shared encyclopedia screen its skill setup: two pages, without the unseen entries and
 * the speed, HP and ability details. Its tab stands at x 202, 132 right of the enemy tab.
 */
#include "game/castle/info/CIllustrations_Skill.h"

#include "engine/scene/Scene.h"

namespace {

const IllustrationFamily kFamily = {"Skill", "KTJ", "KIO", "JiNeng_button_click.png", engine::Point(202, 601),
                                    true,    false};

}  // namespace

CIllustrations_Skill::CIllustrations_Skill() : CIllustrations(kFamily) {}

CIllustrations_Skill* CIllustrations_Skill::create() { return engine::createWithInit<CIllustrations_Skill>(); }

engine::Scene* CIllustrations_Skill::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (CIllustrations_Skill* layer = CIllustrations_Skill::create()) scene->addChild(layer);
    return scene;
}
