/*
 * Small helpers for labels, guides, tutorial flags and retry limits that keep no state of their
 * own.
 */
#include "game/castle/heroes/HeroScreenParts.h"

#include <map>

#include "engine/base/Log.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/scene/Node.h"
#include "game/ui/guides/DDGameGuide.h"
#include "game/ui/guides/DDGameTutorial.h"

namespace heroscreen {

engine::LabelTTF* addLabel(engine::Node* parent, const std::string& text, const engine::Point& at, int z, float size) {
    engine::LabelTTF* label = engine::LabelTTF::create(text, "Arial-BoldMT", size);
    label->setPosition(at);
    parent->addChild(label, z);
    return label;
}

void showGuide(engine::Node* parent, int n) {
    DDGameGuide* guide = DDGameGuide::getIntance();
    guide->setPosition(engine::Point(0, 0));
    parent->addChild(guide, DDGameGuide::kZOrder);
    guide->showDialogBox(n);
}

bool tutorialPending(int k) {
    const std::map<int, int>& flags = DDGameTutorial::getIntance()->m_mapTutorial;
    auto found = flags.find(k);
    // A step missing from the map counts as not pending, and find, unlike operator[], adds no
    // entry for it.
    return found != flags.end() && found->second == DDGameTutorial::kFlagPending;
}

bool mayRetry(int retries, int most, const char* what) {
    // With most = 3, retries of 0, 1 and 2 pass; at 3 the log says 4 tries, because the first
    // request counts too.
    if (retries < most) return true;
    engine::log("%s after %d tries", what, retries + 1);
    return false;
}

}  // namespace heroscreen
