/*
 * Builds a gem card: setData stores the record and initView then draws from the stored fields, so
 * it must come second.
 */
#include "game/items/shops/CGemMerchandise.h"

#include "game/items/shops/ShopCardParts.h"

CGemMerchandise* CGemMerchandise::CreateMerchandise(int id, int kind, int quality, const std::string& title,
                                                    int price) {
    CGemMerchandise* card = engine::createWithInit<CGemMerchandise>();
    if (!card) return nullptr;
    card->setData(id, kind, quality, title, price);
    card->initView();
    return card;
}

void CGemMerchandise::setData(int id, int kind, int quality, const std::string& title, int price) {
    m_id = id;
    m_kind = kind;
    m_quality = quality;
    m_title = title;
    m_price = price;
}

void CGemMerchandise::initView() {
    // Kind and quality are joined without a separator: kind 3 with quality 5 gives
    // icon_gem_35.png.
    shopcard::buildSmall(this, "icon_gem_" + std::to_string(m_kind) + std::to_string(m_quality) + ".png", m_title,
                         m_price);
}
