/*
 * Converts design positions to window points and halves node scales for the small screen, asking
 * the Director for the sizes on each call.
 */
#include "game/ui/layout/ScreenLayout.h"

#include "engine/director/Director.h"
#include "engine/scene/Node.h"

using namespace engine;

namespace {

void halveAll(std::initializer_list<Node*> nodes) {
    for (Node* node : nodes) {
        // Works on the current scale, so a second call halves again: 1.0, 0.5, then 0.25.
        if (node) node->setScale(node->getScale() * 0.5f);
    }
}

}  // namespace

bool ScreenLayout::isSmallWindowInPixels() {
    return Director::getInstance()->getWinSizeInPixels().height == kSmallHeight;
}

bool ScreenLayout::isSmallFrame() { return Director::getInstance()->getFrameSize().height == kSmallHeight; }

Point ScreenLayout::designPoint(float x, float y) {
    const Size win = Director::getInstance()->getWinSize();
    // On a window 480 points wide, design x 240 becomes 480 * 240 / 960 = 120.
    return Point(win.width * x / kDesignWidth, win.height * y / kDesignHeight);
}

Point ScreenLayout::windowMiddle() {
    const Size win = Director::getInstance()->getWinSize();
    return Point(win.width / 2.0f, win.height / 2.0f);
}

void ScreenLayout::halveOnSmallWindowInPixels(std::initializer_list<Node*> nodes) {
    if (isSmallWindowInPixels()) halveAll(nodes);
}

void ScreenLayout::halveOnSmallFrame(std::initializer_list<Node*> nodes) {
    if (isSmallFrame()) halveAll(nodes);
}
