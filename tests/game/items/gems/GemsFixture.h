#pragma once

#include <string>

#include "engine/nodes/LabelTTF.h"
#include "tests/game/items/ItemsFixture.h"

namespace gemstest {

// The item fixture with the gems and charms of the combining and inlay
// screens in "Data_m.db", and the loopback server of "gems.json".
class GemsTest : public itemstest::ItemsTest {
protected:
    void SetUp() override {
        ItemsTest::SetUp();
        makeAssetDb("Data_m.db",
                    "insert into t_gem values(16, '红玉', 'icon_gem_163.png', '攻击之玉', 3, '攻击', '40', '');"
                    "insert into t_gem values(17, '绿玉', 'icon_gem_171.png', '防御之石', 1, '防御', '12', '');"
                    "insert into t_consumable values(7663, '合成符', '成功率+10%');"
                    "insert into t_consumable values(7664, '高级合成符', '成功率+20%');");
        g_iDaoBi = 1000;
        g_iYuanBao = 50;
        g_iShengWang = 7;
    }

    template <class Screen>
    Screen* open() {
        Screen* screen = Screen::create();
        EXPECT_NE(screen, nullptr);
        m_scene->addChild(screen);
        EXPECT_TRUE(runUntil([&] { return screen->hasData(); }));
        return screen;
    }

    static std::string text(engine::LabelTTF* label) { return label ? label->getString() : std::string("<none>"); }
    // The requests sent since the last call to this.
    size_t m_seen = 0;
    std::vector<std::string> fresh() {
        std::vector<std::string> all = sent();
        std::vector<std::string> out(all.begin() + static_cast<long>(std::min(m_seen, all.size())), all.end());
        m_seen = all.size();
        return out;
    }
};

}  // namespace gemstest
