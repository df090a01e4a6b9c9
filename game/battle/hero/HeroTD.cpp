#include "game/battle/hero/HeroTD.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"

HeroTD* HeroTD::HeroWithHeroType(const gk_data::_class_hero&) {
    engine::log("HeroTD::HeroWithHeroType: not built yet");
    return engine::createWithInit<HeroTD>();
}

void HeroTD::Activation(bool active) {
    engine::log("HeroTD::Activation: not built yet");
    m_active = active;
}
