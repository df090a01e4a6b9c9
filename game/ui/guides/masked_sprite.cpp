/*
 * Draws the mask and then the stencil into an off-screen target, using the mask's alpha to weight
 * the stencil, and wraps the outcome in a new sprite.
 */
#include "game/ui/guides/masked_sprite.h"

#include "engine/director/Director.h"
#include "engine/nodes/BlendFunc.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/RenderTexture.h"

using namespace engine;

Sprite* masked_sprite(Sprite* mask, Sprite* stencil, const Point& point) {
    if (!mask || !stencil) return nullptr;
    const Size win = Director::getInstance()->getWinSize();
    RenderTexture* target = RenderTexture::create(int(win.width), int(win.height));
    if (!target) return nullptr;

    mask->setPosition(Point(win.width / 2, win.height / 2));
    // Copies the mask unblended, alpha included, because the stencil pass reads that alpha from
    // the target.
    mask->setBlendFunc(BlendFunc(BlendFunc::kOne, BlendFunc::kZero));
    stencil->setPosition(point);
    // Replaces each covered pixel: mask alpha 0.5 leaves half the stencil's colour.
    stencil->setBlendFunc(BlendFunc(BlendFunc::kDstAlpha, BlendFunc::kZero));

    target->begin();
    target->visit(mask);
    target->visit(stencil);
    target->end();

    Sprite* result = Sprite::createWithTexture(target->getTexture());
    if (!result) return nullptr;
    result->setFlipY(true);
    result->setUserObject(target);
    return result;
}
