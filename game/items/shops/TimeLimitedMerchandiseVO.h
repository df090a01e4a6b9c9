#pragma once

#include <string>

#include "engine/base/Ref.h"

// One limited offer: id, kind, price and count (1 each to begin with) and
// its three texts.
class TimeLimitedMerchandiseVO : public engine::Ref {
public:
    static TimeLimitedMerchandiseVO* create();

    long long m_id = 1;
    long long m_kind = 1;
    long long m_price = 1;
    long long m_count = 1;
    std::string m_description = "限时道具，欲购从速";
    std::string m_name = "Name";
    std::string m_time = "1小时";
};
