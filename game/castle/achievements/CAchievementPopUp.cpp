/*
 * Fades a background and a text label in and out over another node's content. Create builds both
 * transparent, setPosition places them, addTo hands them to the parent and PopUp runs the same
 * timed sequence on each. The RefPtr members keep the two nodes alive while they have no parent.
 * Either may be null when its creation failed, so each use checks first.
 */
#include "game/castle/achievements/CAchievementPopUp.h"

#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Create.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Sprite.h"
#include "game/ui/layout/ScreenLayout.h"

using namespace engine;

CAchievementPopUp* CAchievementPopUp::Create(const char* text) { return createWithInit<CAchievementPopUp>(text); }

bool CAchievementPopUp::init(const char* text) {
    if (!Node::init()) return false;
    if (Sprite* background = Sprite::create("TanChuDi_bg.png")) {
        background->setOpacity(0);
        ScreenLayout::halveOnSmallWindowInPixels({background});
        m_pBackground = background;
    }
    if (LabelTTF* label = LabelTTF::create(text ? text : "", "Arial", 20.0f)) {
        label->setOpacity(0);
        m_pLabel = label;
    }
    return true;
}

// The two nodes are not children of this one, so moving it would not carry them along.
void CAchievementPopUp::setPosition(const Point& point) {
    Node::setPosition(point);
    if (m_pBackground) m_pBackground->setPosition(point);
    if (m_pLabel) m_pLabel->setPosition(point);
}

void CAchievementPopUp::addTo(Node* parent) {
    if (!parent) return;
    // A node that already has a parent is skipped, so a second call adds nothing twice.
    if (m_pBackground && !m_pBackground->getParent()) parent->addChild(m_pBackground.get(), kBackgroundZ);
    if (m_pLabel && !m_pLabel->getParent()) parent->addChild(m_pLabel.get(), kLabelZ);
}

void CAchievementPopUp::PopUp() {
    for (Node* node : {static_cast<Node*>(m_pBackground.get()), static_cast<Node*>(m_pLabel.get())}) {
        if (!node) continue;
        // Counted from the call, the fade-in starts at 1.75 s and ends at 1.9 s, the fade-out
        // starts at 6.9 s and ends at 7.15 s.
        node->runAction(Sequence::create(DelayTime::create(kFirstWait), DelayTime::create(kSecondWait),
                                         FadeIn::create(kFadeIn), DelayTime::create(kHold), FadeOut::create(kFadeOut)));
    }
}

Point CAchievementPopUp::slot(int k) { return Point(480.0f, 600.0f - 60.0f * static_cast<float>(k)); }
