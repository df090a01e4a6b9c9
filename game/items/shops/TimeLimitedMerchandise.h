#pragma once

#include <string>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"

class TimeLimitedMerchandiseVO;

// A card of the limited-offer screen; its buy button only says that the
// purchase went to storage.
class TimeLimitedMerchandise : public engine::Layer {
public:
    static TimeLimitedMerchandise* CreateMerchandise(const TimeLimitedMerchandiseVO& record);
    std::string getClassName() const override { return "TimeLimitedMerchandise"; }

    void setData(const TimeLimitedMerchandiseVO& record);
    void initView();
    void purchaseItem(engine::Ref* sender);

    long long m_id = 0;
    long long m_kind = 0;
    std::string m_name;
    long long m_price = 0;
    long long m_count = 0;
    std::string m_time;
    std::string m_description;

protected:
    friend struct engine::Factory;
    TimeLimitedMerchandise() = default;
};
