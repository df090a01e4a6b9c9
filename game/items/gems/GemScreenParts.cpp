/*
 * Builds the small pieces that several gem screens put together: pictures, labels, buttons, the
 * navigation strip, timed flashes, JSON reads and request paths. The node builders create an
 * element, place it and hang it on the parent; the JSON readers report failure through their
 * result. Pictures go through itemart or are registered here by hand, so that they reach the
 * release registry either way.
 */
#include "game/items/gems/GemScreenParts.h"

#include <cstdio>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Sprite.h"
#include "game/castle/hub/BasicUILayout.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/records/JsonField.h"
#include "game/core/server/HttpPost.h"
#include "game/core/stores/RubbishBin.h"
#include "game/items/model/ItemArt.h"

using namespace engine;

namespace gemscreen {

// Without a parent the sprite is returned unplaced, with neither the corner anchor nor the extra
// scale applied.
Sprite* addArt(Node* parent, const std::string& name, const Point& at, int z, bool corner, float scale) {
    Sprite* sprite = itemart::sprite(name);
    if (!sprite || !parent) return sprite;
    if (corner) sprite->setAnchorPoint(Point(0, 0));
    // Multiplies instead of setting, because itemart::sprite may already have halved the scale: on
    // a small window a scale of 0.8 gives 0.5 * 0.8 = 0.4.
    if (scale != 1.0f) sprite->setScale(sprite->getScale() * scale);
    sprite->setPosition(at);
    parent->addChild(sprite, z);
    return sprite;
}

// Only the width of the box decides: at 0 the label fits its text, and both the box height and
// left are ignored.
LabelTTF* addLabel(Node* parent, const std::string& text, float size, const Point& at, int z, const Size& box,
                   bool left) {
    LabelTTF* label = box.width > 0 ? LabelTTF::create(text, "Arial-BoldMT", size, box,
                                                       left ? TextHAlignment::LEFT : TextHAlignment::CENTER)
                                    : LabelTTF::create(text, "Arial-BoldMT", size);
    if (!label) return nullptr;
    label->setPosition(at);
    if (parent) parent->addChild(label, z);
    return label;
}

MenuItemImage* addButton(Node* parent, const char* normal, const char* pressed, Ref* target, SEL_MenuHandler selector,
                         const Point& at, int z) {
    // MenuItemImage::create gets bare file names and bypasses itemart, so both pictures are
    // registered here and the item is fitted below.
    RubbishBin::getInstance()->addTexturePathToBin(normal);
    RubbishBin::getInstance()->addTexturePathToBin(pressed);
    MenuItemImage* item = MenuItemImage::create(normal, pressed, target, selector);
    Menu* menu = Menu::create();
    // With the menu at the origin, the item's position reads directly in the parent's coordinates.
    menu->setPosition(Point(0, 0));
    if (item) {
        item->setPosition(at);
        itemart::fitWindow(item);
        menu->addChild(item);
    }
    parent->addChild(menu, z);
    return item;
}

void addStrip(Node* parent, int z) {
    BasicUILayout* strip = BasicUILayout::create();
    if (!strip) return;
    strip->setPosition(Point(0, 0));
    parent->addChild(strip, z);
    strip->unlockingGameMenu(g_iPlayerLevel);
}

void flash(Node* node, float in, float stay, float out, std::function<void()> done) {
    if (!node) {
        // A missing node still calls done, at once and before flash returns, so a chain of steps
        // does not stall.
        if (done) done();
        return;
    }
    // Drops a flash still running so that two fades do not compete for the opacity. The done of
    // the dropped flash is never called.
    node->stopAllActions();
    if (done) {
        node->runAction(Sequence::create(FadeIn::create(in), DelayTime::create(stay), FadeOut::create(out),
                                         CallFunc::create(done)));
    } else {
        node->runAction(Sequence::create(FadeIn::create(in), DelayTime::create(stay), FadeOut::create(out)));
    }
}

bool textMember(const Json::Value& object, const char* key, std::string& out) {
    const Json::Value* value = JsonField::member(object, key);
    return value && JsonField::read(*value, out);
}

bool numberMember(const Json::Value& object, const char* key, int& out) {
    const Json::Value* value = JsonField::member(object, key);
    return value && HttpPost::readNumber(*value, out);
}

bool textAt(const Json::Value& object, int k, std::string& out) {
    // The temporary string lives until the full call ends, so the pointer stays valid throughout
    // textMember.
    return textMember(object, std::to_string(k).c_str(), out);
}

// The format must take the user text first as %s, then up to four values as %ld; values it does
// not use are ignored.
std::string path(const char* format, long a, long b, long c, long d) {
    char text[HttpPost::kPathBufferSize];
    const std::string user = HttpPost::encodeQueryValue(g_szUserID);
    const int length = std::snprintf(text, sizeof text, format, user.c_str(), a, b, c, d);
    // snprintf returns the length the whole text needs, without the closing zero. A length equal
    // to the buffer size is therefore already cut short, and an empty path is returned instead of
    // a truncated one.
    if (length < 0 || static_cast<size_t>(length) >= sizeof text) return std::string();
    return text;
}

}  // namespace gemscreen
