/*
 * Builds an item card in two steps: setData stores the record, then initView draws icon, title and
 * price from the stored fields, so that order must hold.
 */
#include "game/items/shops/CConsumableMerchandise.h"

#include "game/items/shops/ShopCardParts.h"

CConsumableMerchandise* CConsumableMerchandise::CreateMerchandise(int id, const std::string& title,
                                                                  const std::string& description, int price) {
    CConsumableMerchandise* card = engine::createWithInit<CConsumableMerchandise>();
    if (!card) return nullptr;
    card->setData(id, title, description, price);
    card->initView();
    return card;
}

void CConsumableMerchandise::setData(int id, const std::string& title, const std::string& description, int price) {
    m_id = id;
    // Both texts are cut here, so the drawn title and the texts handed to the pop-up stay within
    // kTextBytes.
    m_title = shopcard::cut(title, kTextBytes);
    m_description = shopcard::cut(description, kTextBytes);
    m_price = price;
}

void CConsumableMerchandise::initView() {
    shopcard::buildSmall(this, "icon_consumalbe_" + std::to_string(m_id) + ".png", m_title, m_price);
}
