// Item strings as the server sends them, in each form, through the one parser
// and into the widgets and look-ups built from them. Input: byte 0 picks the
// form (bag, slot, inventory); the rest is the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/resources/TextureCache.h"
#include "engine/scene/Color.h"
#include "game/castle/heroes/CHero.h"
#include "game/items/equipment/CHeroInfomation.h"
#include "game/items/model/ItemKinds.h"
#include "game/items/model/ItemString.h"
#include "game/items/model/itemInfo_Structure.h"
#include "game/items/model/widgets/CItem.h"
#include "game/items/model/widgets/CItemLabel.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::init();
    engine::TextureCache::getInstance()->setMissingPolicy(engine::TextureCache::MissingPolicy::Placeholder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static const ItemString::Form kForms[] = {ItemString::Form::Bag, ItemString::Form::Slot,
                                              ItemString::Form::Inventory};
    // The remainder keeps the index inside the three-entry table: byte 4 gives 1, the slot form. A
    // one-byte input is still valid and leaves the text empty.
    const ItemString::Form form = kForms[data[0] % 3];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    ItemFields fields;
    // The text goes in twice, as a string with its full length and as a C string that ends at the
    // first zero byte. No result is checked, so everything below has to cope with whatever the
    // fields hold after malformed text.
    ItemString::parse(text, form, fields);
    ItemString::parse(text.c_str(), form, fields);
    itemInfo_Structure info(fields);
    itemkinds::itemType(fields.type);
    itemkinds::slotOfType(fields.type);
    engine::Color3B colour;
    itemkinds::qualityColor(fields.quality, colour);
    for (const ItemFields::Socket& socket : fields.sockets) {
        itemkinds::gemKind(socket.kind);
        itemkinds::gemPicture(socket.kind, socket.quality);
        itemkinds::gemBonusText(socket.kind, fields.name);
    }
    CItem* item = CItem::create(fields);
    // A round trip: the second item is built from what the first one reports about itself, so the
    // first must still be alive here.
    CItem* copy = CItem::create(item->toInfo());
    CItemLabel* label = CItemLabel::Create(
        fields.id, fields.level, 1, fields.picture, fields.name, fields.owner, fields.type, fields.quality,
        fields.extra, fields.price, fields.stat1, fields.stat2, fields.sockets[0].kind, fields.sockets[0].quality,
        fields.sockets[1].kind, fields.sockets[1].quality, fields.sockets[2].kind, fields.sockets[2].quality);
    label->updateLevel();
    item->release();
    copy->release();
    label->release();

    GemStack stack;
    // The same raw text is also read as a gem stack, a hero and hero stats; the form chosen by
    // byte 0 plays no part in these.
    GemStack::parse(text, stack);
    CHeroInfomation* hero = CHeroInfomation::create();
    hero->ADDHero(text);
    CHeroInfomation::readStats(text, *hero->m_pHero);
    // The slot number comes from the parsed type, so it can be whatever slotOfType returns for a
    // type no real item has.
    hero->setSlot(itemkinds::slotOfType(fields.type), fields);
    fuzzsupport::endOfInput();
    // The icons the strings name would pile up in the cache.
    static unsigned inputs = 0;
    // The counter is raised before the test, so the cache is emptied on inputs 256, 512 and so on,
    // not on the first.
    if (++inputs % 256 == 0) engine::TextureCache::getInstance()->removeAllTextures();
    return 0;
}
