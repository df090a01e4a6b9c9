/*
 * Feeds the shared encyclopedia screen its hero setup, the one family here with a single page and
 * no swipes. Its tab stands at x 466, 132 right of the tower tab.
 */
#include "game/castle/info/CIllustrations_Hero.h"

#include "engine/scene/Scene.h"

namespace {

const IllustrationFamily kFamily = {"Hero", "HTJ", "HIO", "JiangLing_button_click.png", engine::Point(466, 601),
                                    false,  false};

}  // namespace

CIllustrations_Hero::CIllustrations_Hero() : CIllustrations(kFamily) {}

CIllustrations_Hero* CIllustrations_Hero::create() { return engine::createWithInit<CIllustrations_Hero>(); }

engine::Scene* CIllustrations_Hero::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (CIllustrations_Hero* layer = CIllustrations_Hero::create()) scene->addChild(layer);
    return scene;
}
