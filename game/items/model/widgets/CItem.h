#pragma once

#include <string>

#include "engine/director/TargetedTouchDelegate.h"
#include "engine/scene/Node.h"

namespace engine {
class LabelTTF;
class Sprite;
}  // namespace engine

struct ItemFields;
struct itemInfo_Structure;

// A piece of equipment in a bag grid or an equipment slot. create() hands the
// widget to the caller, who holds its one reference and releases it when the
// piece goes. The picture is registered by the screen that passes it in.
class CItem : public engine::Node, public engine::TargetedTouchDelegate {
public:
    static CItem* create(int id, const std::string& icon, const std::string& name, int type, int quality,
                         const std::string& text, int extra, int level, float price, int stat1, int stat2,
                         int socket1Kind, int socket1Quality, int socket2Kind, int socket2Quality, int socket3Kind,
                         int socket3Quality);
    // The same from a parsed item string or an equipped piece.
    static CItem* create(const ItemFields& fields);
    static CItem* create(const itemInfo_Structure& info);

    std::string getClassName() const override { return "CItem"; }

    void setData(int id, const std::string& icon, const std::string& name, int type, int quality,
                 const std::string& text, int extra, int level, float price, int stat1, int stat2, int socket1Kind,
                 int socket1Quality, int socket2Kind, int socket2Quality, int socket3Kind, int socket3Quality);
    void initView();

    // The fields as an equipped piece.
    itemInfo_Structure toInfo() const;
    int socketKind(int n) const { return n >= 0 && n < 3 ? m_socketKind[n] : 0; }
    int socketQuality(int n) const { return n >= 0 && n < 3 ? m_socketQuality[n] : 0; }

    int m_id = 0;
    std::string m_name;
    std::string m_icon;
    int m_type = 0;
    int m_quality = 0;
    std::string m_text;
    int m_extra = 0;
    int m_level = 0;
    int m_price = 0;
    int m_stat1 = 0;
    int m_stat2 = 0;
    int m_socketKind[3] = {0, 0, 0};
    int m_socketQuality[3] = {0, 0, 0};
    engine::Sprite* m_pIcon = nullptr;
    engine::LabelTTF* m_pLevelLabel = nullptr;
    engine::Point m_home;

protected:
    CItem() = default;
};
