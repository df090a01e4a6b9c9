/*
 * Shows one or more pictures in a single sprite. With two or more, showSymbolSprite keeps itself
 * going: each fade ends in a call-back that starts the next step.
 */
#include "game/battle/hud/symbolSprite.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/resources/TextureCache.h"
#include "game/ui/layout/ScreenLayout.h"

using namespace engine;

symbolSprite* symbolSprite::symbolSpriteWithType(const std::vector<std::string>& names) {
    if (names.empty()) return nullptr;
    symbolSprite* symbol = new symbolSprite();
    if (!symbol->initWithFile(names.front())) {
        log("symbolSprite: no picture %s", names.front().c_str());
        delete symbol;
        return nullptr;
    }
    // Handed to the pool only once the picture has loaded, so the failure branch above can delete
    // the object directly.
    symbol->autorelease();
    symbol->m_names = names;
    symbol->m_shown = names.front();
    ScreenLayout::halveOnSmallWindowInPixels({symbol});
    if (names.size() >= 2) symbol->showSymbolSprite();
    return symbol;
}

void symbolSprite::showSymbolSprite() {
    if (m_names.empty()) return;
    if (m_index >= m_names.size()) m_index = 0;
    const std::string& name = m_names[m_index];
    if (Texture2D* texture = TextureCache::getInstance()->addImage(name)) {
        setTexture(texture);
        setTextureRect(Rect(Point(), texture->getContentSize()));
        m_shown = name;
    } else {
        // The old picture stays and the index still advances, so the cycle goes on.
        log("symbolSprite: no picture %s", name.c_str());
    }
    // With pictures A and B, starting opaque: A fades out, B fades in, then A replaces B at full
    // opacity and fades out again.
    m_toggle = getOpacity() == 0;
    const uint8_t target = m_toggle ? 255 : 0;
    runAction(Sequence::create(FadeTo::create(kFadeTime, target),
                               CallFunc::create(this, callfunc_selector(symbolSprite::showSymbolSprite))));
    ++m_index;
}
