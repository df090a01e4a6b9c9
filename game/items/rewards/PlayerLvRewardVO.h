#pragma once

#include <json/json.h>

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "game/core/records/JsonField.h"

// One level milestone of the level reward list. A key is taken only when its
// value has the member's type; otherwise the default stays.
class PlayerLvRewardVO : public engine::Ref {
public:
    // The further gifts a row shows at most.
    static constexpr size_t kMaxRewardItems = 16;

    struct _class_rewardItems {
        std::string Description = "宝石100";
        long long amount = 1;
        long long type = 1;

        template <class V, class... R>
        static void fields(V&& visit, R&... r) {
            visit("Description", r.Description...);
            visit("amount", r.amount...);
            visit("type", r.type...);
        }
        void decode(const Json::Value& value) { JsonField::decode(value, *this); }
    };

    static PlayerLvRewardVO* create();

    void decode(const Json::Value& value);

    template <class V, class... R>
    static void fields(V&& visit, R&... r) {
        visit("DaoBi", r.DaoBi...);
        visit("YuanBao", r.YuanBao...);
        visit("level", r.level...);
        visit("rewardItems", JsonField::limited(r.rewardItems, kMaxRewardItems)...);
        visit("state", r.state...);
    }

    long long DaoBi = 1;
    long long YuanBao = 1;
    long long level = 1;
    std::vector<_class_rewardItems> rewardItems;
    long long state = 1;  // 0 collectable, 1 collected, 2 still to come
    // A collect request is out for this milestone (not from the server).
    bool collecting = false;

protected:
    PlayerLvRewardVO() = default;
};

// The records of one list reply, shared by the pop-up, its table and rows.
using PlayerLvRewardArray = std::vector<engine::RefPtr<PlayerLvRewardVO>>;
