/*
 * Puts one long-lived layer with a turning picture on whatever scene is running and takes it off
 * again. addCover attaches it and starts the timer, stopRotation undoes both, and the same layer
 * can then be shown again.
 */
#include "game/ui/widgets/DDloadingAnim.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

constexpr int kPictureZ = 320;
constexpr int kCoverZ = 50;
constexpr float kTurnInterval = 0.2f;
constexpr float kTurnDegrees = 15.0f;

}  // namespace

DDloadingAnim* DDloadingAnim::getInstance() {
    // Owned by this pointer for the whole process.
    static DDloadingAnim* s_instance = [] {
        DDloadingAnim* anim = new DDloadingAnim();
        anim->init();
        return anim;
    }();
    return s_instance;
}

bool DDloadingAnim::init() {
    if (!Layer::init()) return false;
    m_pPicture = Sprite::create("loading.png");
    // A missing picture doesn't fail init; turn checks for it.
    if (m_pPicture) addChild(m_pPicture, kPictureZ);
    return true;
}

void DDloadingAnim::addCover() {
    // Also keeps the timer from being scheduled again while the cover is up.
    if (getParent()) return;
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) {
        log("DDloadingAnim::addCover: no running scene");
        return;
    }
    setPosition(Point(240, 160));
    scene->addChild(this, kCoverZ);
    schedule(schedule_selector(DDloadingAnim::turn), kTurnInterval);
}

void DDloadingAnim::stopRotation() {
    unschedule(schedule_selector(DDloadingAnim::turn));
    // The static pointer's own reference keeps the layer alive after the scene drops it.
    if (getParent()) removeFromParentAndCleanup(true);
}

void DDloadingAnim::turn(float /*dt*/) {
    // 15 degrees every 0.2 seconds makes a full turn in 24 steps, about 4.8 seconds.
    if (m_pPicture) m_pPicture->setRotation(m_pPicture->getRotation() + kTurnDegrees);
}
