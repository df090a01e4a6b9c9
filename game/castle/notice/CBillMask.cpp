/*
 * Draws the node and its children through a scissor rectangle kept in window pixels. setWH must
 * run before the first visit and again if the frame height changes, as visit uses the stored
 * rectangle as it is.
 */
#include "game/castle/notice/CBillMask.h"

#include <cstdio>

#include "engine/director/Director.h"
#include "engine/resources/Scissor.h"

using namespace engine;

CBillMask* CBillMask::create() { return engine::createWithInit<CBillMask>(); }

void CBillMask::setWH() {
    // With a frame twice the design height, s is 2 and the band becomes y 300, width 1920, height
    // 660. A design height of 0 falls back to s 1.
    const Director* director = Director::getInstance();
    const float design = director->getDesignResolutionSize().height;
    const float s = design > 0.0f ? director->getFrameSize().height / design : 1.0f;
    m_clipRect =
        Rect(0.0f, static_cast<float>(static_cast<int>(150.0f * s)), static_cast<float>(static_cast<int>(960.0f * s)),
             static_cast<float>(static_cast<int>(330.0f * s)));
}

std::string CBillMask::describeExtra() const {
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, "scissor %g,%g %gx%g", double(m_clipRect.origin.x),
                  double(m_clipRect.origin.y), double(m_clipRect.size.width), double(m_clipRect.size.height));
    return buffer;
}

void CBillMask::visit() {
    if (!isVisible()) return;
    // An outer clip, if any, comes back afterwards.
    const bool wasEnabled = Scissor::isEnabled();
    // Read before enable, which puts the band in its place.
    const Rect previous = Scissor::getRect();
    Scissor::enable(m_clipRect);
    Sprite::visit();
    if (wasEnabled) {
        Scissor::enable(previous);
    } else {
        Scissor::disable();
    }
}
