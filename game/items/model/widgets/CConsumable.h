#pragma once

#include <sqlite3.h>

#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class LabelTTF;
class Sprite;
}  // namespace engine

// One consumable stack in the item bag, its texts from t_consumable. Create()
// hands the widget to the caller, who releases it.
class CConsumable : public engine::Layer {
public:
    static CConsumable* Create(int type, int id, int count);
    ~CConsumable() override;

    std::string getClassName() const override { return "CConsumable"; }

    // The count, shown as "%d".
    void updateConsumable(int count);

    int m_type = 0;
    int m_id = 0;
    int m_count = 0;
    std::string m_name;
    std::string m_description;
    engine::Sprite* m_pIcon = nullptr;
    engine::LabelTTF* m_pCountLabel = nullptr;
    engine::Point m_home;
    sqlite3* m_db = nullptr;

protected:
    CConsumable() = default;
};
