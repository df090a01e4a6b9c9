/*
 * Feeds the shared encyclopedia screen its enemy setup: table, sheets, leftmost tab, two pages and
 * the enemy-only details. scene() wraps the layer, and returns a bare scene when create() gives
 * null.
 */
#include "game/castle/info/CIllustrations_Enemy.h"

#include "engine/scene/Scene.h"

namespace {

const IllustrationFamily kFamily = {"Enemy", "ETJ", "EIO", "DiRen_button_click.png", engine::Point(70, 601),
                                    true,    true};

}  // namespace

CIllustrations_Enemy::CIllustrations_Enemy() : CIllustrations(kFamily) {}

CIllustrations_Enemy* CIllustrations_Enemy::create() { return engine::createWithInit<CIllustrations_Enemy>(); }

engine::Scene* CIllustrations_Enemy::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (CIllustrations_Enemy* layer = CIllustrations_Enemy::create()) scene->addChild(layer);
    return scene;
}
