/*
 * Feeds the shared encyclopedia screen its tower setup: two pages like the skills, with the
 * enemy-only details off. Its tab stands at x 334, between the skill tab (202) and hero tab (466).
 */
#include "game/castle/info/CIllustrations_Towner.h"

#include "engine/scene/Scene.h"

namespace {

const IllustrationFamily kFamily = {"Towner", "TTJ", "TIO", "TaWei_button_click.png", engine::Point(334, 601),
                                    true,     false};

}  // namespace

CIllustrations_Towner::CIllustrations_Towner() : CIllustrations(kFamily) {}

CIllustrations_Towner* CIllustrations_Towner::create() { return engine::createWithInit<CIllustrations_Towner>(); }

engine::Scene* CIllustrations_Towner::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (CIllustrations_Towner* layer = CIllustrations_Towner::create()) scene->addChild(layer);
    return scene;
}
