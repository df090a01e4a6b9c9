/*
 * Builds one reward cell, a picture with a caption under it, inside a 76 by 120 box. create passes
 * its arguments to init, which stores them and then adds the nodes that the type and id allow.
 */
#include "game/items/rewards/FirstRechargeReward_Item.h"

#include "engine/base/Log.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Sprite.h"
#include "game/core/stores/RubbishBin.h"
#include "game/core/stores/TdFileUtil.h"
#include "game/ui/layout/ScreenLayout.h"

using namespace engine;

FirstRechargeReward_Item* FirstRechargeReward_Item::create(int type, int count, const std::string& id,
                                                           const std::string& name) {
    return createWithInit<FirstRechargeReward_Item>(type, count, id, name);
}

std::string FirstRechargeReward_Item::pictureOf(const std::string& id) {
    // The id becomes part of a file name, so it is checked first; an id of 12 gives
    // icon_item12.png.
    if (!TdFileUtil::isPlainFileName(id)) return "";
    return "icon_item" + id + ".png";
}

bool FirstRechargeReward_Item::init(int type, int count, const std::string& id, const std::string& name) {
    if (!Layer::init()) return false;
    setContentSize(Size(76, 120));
    m_iType = type;
    m_iCount = count;
    m_id = id;
    // Other types still succeed, but as an empty layer: the values can be read while getIcon and
    // getLabel return null.
    if (type < 1 || type > 4) return true;

    const std::string picture = pictureOf(id);
    // A missing picture costs only the icon; the caption below is still made.
    if (picture.empty()) {
        log("FirstRechargeReward_Item: no picture for item \"%s\"", id.c_str());
    } else {
        RubbishBin::getInstance()->addTexturePathToBin(picture);
        m_pIcon = Sprite::create(picture);
        if (m_pIcon) {
            m_pIcon->setPosition(Point(43, 74));
            ScreenLayout::halveOnSmallWindowInPixels({m_pIcon});
            addChild(m_pIcon);
        }
    }
    m_pLabel = LabelTTF::create(name + " x" + std::to_string(count), "Arial-BoldMT", 20);
    // x 38 is the middle of the 76-wide box.
    m_pLabel->setPosition(Point(38, 10));
    addChild(m_pLabel);
    return true;
}
