#pragma once

#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {
class LabelTTF;
class MenuItem;
class Sprite;
}  // namespace engine

// One opponent row of the opponent list: name, VIP label, a short text, a
// hidden second text, up to five hero icons and the challenge button.
class CPKSelectLabel : public engine::Node {
public:
    static constexpr float kWidth = 464.0f;
    static constexpr float kHeight = 116.0f;
    // Bytes kept of the name and of the two texts.
    static constexpr size_t kNameBytes = 63;
    static constexpr size_t kTextBytes = 31;
    enum { kMenuZ = 15 };

    // An icon file "NULL" means no hero in that place.
    static CPKSelectLabel* Create(const std::string& name, int id, const std::string& first, const std::string& second,
                                  int vip, const std::string& icon1, const std::string& icon2, const std::string& icon3,
                                  const std::string& icon4, const std::string& icon5);

    std::string getClassName() const override { return "CPKSelectLabel"; }

    void setData();
    void initView();
    // The challenge button.
    void transToPKMenu(engine::Ref* sender);

    // The icon centre of hero place k (0..4).
    static engine::Point iconPoint(int k);

    int getOpponentID() const { return m_iID; }
    const std::string& getName() const { return m_sName; }
    engine::LabelTTF* getNameLabel() const { return m_pName; }
    engine::LabelTTF* getFirstLabel() const { return m_pFirst; }
    engine::LabelTTF* getSecondLabel() const { return m_pSecond; }
    engine::LabelTTF* getVipLabel() const { return m_pVip; }
    // One per place, null where there is no hero.
    const std::vector<engine::Sprite*>& getIcons() const { return m_icons; }
    engine::MenuItem* getChallengeItem() const { return m_pChallenge; }

protected:
    friend struct engine::Factory;
    CPKSelectLabel() = default;
    bool init(const std::string& name, int id, const std::string& first, const std::string& second, int vip,
              const std::vector<std::string>& icons);

private:
    std::string m_sName;
    int m_iID = 0;
    std::string m_sFirst;
    std::string m_sSecond;
    int m_iVip = 0;
    std::vector<std::string> m_iconFiles;
    engine::LabelTTF* m_pName = nullptr;
    engine::LabelTTF* m_pFirst = nullptr;
    engine::LabelTTF* m_pSecond = nullptr;
    engine::LabelTTF* m_pVip = nullptr;
    std::vector<engine::Sprite*> m_icons;
    engine::MenuItem* m_pChallenge = nullptr;
};
