// Achievement replies as the lord panel shows them: the text is read as a
// reply envelope, its "data" turned into records, the records shown in the
// achievement table (scrolled to the far end and back, so cells are reused)
// and each title announced by a banner that pops up.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TableView.h"
#include "game/castle/achievements/AchievementTable.h"
#include "game/castle/achievements/AchievementVO.h"
#include "game/castle/achievements/CAchievementPopUp.h"
#include "game/core/server/HttpPost.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::init();
    engine::TextureCache::getInstance()->setMissingPolicy(engine::TextureCache::MissingPolicy::Placeholder);
    fuzzsupport::endOfInput();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Json::Value root;
    int code = 0;
    int id = 0;
    if (HttpPost::readEnvelope(text.c_str(), root, code, id)) {
        const Json::Value* records = HttpPost::dataObject(root);
        const AchievementList list = records ? achievementsFromData(*records) : AchievementList();

        engine::Director* director = engine::Director::getInstance();
        director->reset();
        engine::Scene* scene = engine::Scene::create();
        director->runWithScene(scene);
        if (AchievementTable* table = AchievementTable::create(&list)) {
            scene->addChild(table);
            engine::TableView* view = table->getTableView();
            view->setContentOffset(view->minContainerOffset());
            director->mainLoop(1.0 / 60.0);
            view->setContentOffset(engine::Point(0.0f, 0.0f));
        }
        std::vector<engine::RefPtr<CAchievementPopUp>> banners;
        for (size_t k = 0; k < list.size() && k < 8; ++k) {
            CAchievementPopUp* banner = CAchievementPopUp::Create(list[k]->title.c_str());
            if (!banner) continue;
            banner->setPosition(CAchievementPopUp::slot(static_cast<int>(k)));
            banner->addTo(scene);
            banner->PopUp();
            banners.emplace_back(banner);
        }
        director->mainLoop(1.0 / 60.0);
        director->mainLoop(2.0);
        director->reset();
    }
    fuzzsupport::endOfInput();
    return 0;
}
