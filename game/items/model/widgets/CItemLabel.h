#pragma once

#include <string>

#include "engine/director/TargetedTouchDelegate.h"
#include "engine/scene/Node.h"

namespace engine {
class LabelTTF;
class Sprite;
}  // namespace engine

// A piece in the inlay and strengthening inventories, with the wearer's name
// on a strip. Create() hands the widget to the caller, who releases it.
class CItemLabel : public engine::Node, public engine::TargetedTouchDelegate {
public:
    static CItemLabel* Create(long id, int level, int third, const std::string& icon, const std::string& name,
                              const std::string& owner, int type, int quality, int extra, int price, int stat1,
                              int stat2, int socket1Kind, int socket1Quality, int socket2Kind, int socket2Quality,
                              int socket3Kind, int socket3Quality);

    std::string getClassName() const override { return "CItemLabel"; }

    void setUpgradeValue(int nextStat1, int cost, int rate);
    // "+<level>", also for level 0.
    void updateLevel();
    // True when the point lies in the widget's bounding box.
    bool touchItem(const engine::Point& point) const;

    long m_id = 0;
    int m_level = 0;
    int m_third = 0;
    std::string m_icon;
    std::string m_name;
    std::string m_owner;
    int m_type = 0;
    int m_quality = 0;
    int m_extra = 0;
    int m_price = 0;
    int m_stat1 = 0;
    int m_stat2 = 0;
    int m_socketKind[3] = {0, 0, 0};
    int m_socketQuality[3] = {0, 0, 0};
    int m_nextStat1 = 0;
    int m_cost = 0;
    int m_rate = 0;
    engine::Sprite* m_pIcon = nullptr;
    engine::Sprite* m_pOwnerStrip = nullptr;
    engine::LabelTTF* m_pOwnerLabel = nullptr;
    engine::LabelTTF* m_pLevelLabel = nullptr;
    engine::Point m_home;

protected:
    CItemLabel() = default;

private:
    void initView();
};
