#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"

namespace engine {
class LabelTTF;
class Sprite;
}  // namespace engine

// A recharge package of the ingot top-up; its buy button pays through the
// build's store channel.
class CGoldMerchandise : public engine::Layer {
public:
    // The channel flags a purchase reads; ofBuild() gives the build's own.
    // A test build buys through its test request whatever the channel.
    struct Channel {
        bool pp = false;
        bool appStore = false;
        bool mm = false;
        bool q360 = false;
        static Channel ofBuild();
    };
    // Taps closer together than this start one payment.
    static constexpr uint32_t kTapGuardMillis = 2000;

    static CGoldMerchandise* CreateMerchandise(int id, const std::string& title, const std::string& priceText, int cost,
                                               int gain, int extra);
    std::string getClassName() const override { return "CGoldMerchandise"; }

    void setData(int id, const std::string& title, const std::string& priceText, int cost, int gain, int extra);
    // The buy button: the build's channel.
    void purchaseItem(engine::Ref* sender);
    // The same through the given channel flags; false when the tap guard or
    // the channel turned it away.
    bool purchaseThrough(const Channel& channel);

    // The channel's product code of a price: "AMBT_%dyuan".
    static std::string productCode(int cost);

    int m_id = 0;
    std::string m_title;
    std::string m_priceText;
    int m_cost = 0;
    int m_gain = 0;
    int m_extra = 0;

    engine::Sprite* getFrame() const { return m_pFrame; }
    engine::LabelTTF* getExtraLabel() const { return m_pExtra; }

protected:
    friend struct engine::Factory;
    CGoldMerchandise() = default;

private:
    // The time of day in milliseconds as a 32-bit count, which wraps.
    static uint32_t tapClock();
    bool acceptTap();

    uint32_t m_lastTap = 0;
    bool m_bTapped = false;
    engine::Sprite* m_pFrame = nullptr;
    engine::LabelTTF* m_pExtra = nullptr;
};
