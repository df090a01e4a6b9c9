/*
 * Builds a tall offer card from a TimeLimitedMerchandiseVO. CreateMerchandise copies the record
 * into the card with setData and then has initView draw name, price, count and time from those
 * fields. The buy button calls purchaseItem on the card itself, which plays a sound and shows a
 * message.
 */
#include "game/items/shops/TimeLimitedMerchandise.h"

#include "game/core/audio/DDPlayMusic.h"
#include "game/items/gems/GemScreenParts.h"
#include "game/items/popups/PopupSupport.h"
#include "game/items/shops/ShopCardParts.h"
#include "game/items/shops/TimeLimitedMerchandiseVO.h"

using namespace engine;

TimeLimitedMerchandise* TimeLimitedMerchandise::CreateMerchandise(const TimeLimitedMerchandiseVO& record) {
    TimeLimitedMerchandise* card = createWithInit<TimeLimitedMerchandise>();
    if (!card) return nullptr;
    // Must come before initView, which would otherwise draw an empty name and a price of 0.
    card->setData(record);
    card->initView();
    return card;
}

void TimeLimitedMerchandise::setData(const TimeLimitedMerchandiseVO& record) {
    m_id = record.m_id;
    m_kind = record.m_kind;
    m_name = record.m_name;
    m_price = record.m_price;
    m_count = record.m_count;
    m_time = record.m_time;
    m_description = record.m_description;
}

void TimeLimitedMerchandise::initView() {
    // buildTall takes an int, so the price has to fit one.
    const int price = static_cast<int>(m_price);
    shopcard::buildTall(this, "icon_gold_1000.png", m_name, price, this,
                        menu_selector(TimeLimitedMerchandise::purchaseItem));
    gemscreen::addLabel(this, std::to_string(m_count) + "件", 20, Point(111, 160), 0);
    gemscreen::addLabel(this, m_time, 20, Point(111, 100), 0);
}

void TimeLimitedMerchandise::purchaseItem(Ref* /*sender*/) {
    DDPlayMusic::getIntance()->playMenuMusic(4);
    itempopup::showMessage("购买成功，请在仓库查收");
}
