#pragma once

#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class LabelTTF;
class Sprite;
class Texture2D;
}  // namespace engine

// One gem stack in a gem grid; autoreleased by its factories.
class CGemItem : public engine::Layer {
public:
    static CGemItem* create(const std::string& icon, int id, const std::string& name, int kind, int quality, int value,
                            int count, bool withFrame);
    static CGemItem* create(engine::Texture2D* texture, int id, const std::string& name, int kind, int quality,
                            int value, int count, bool withFrame);

    std::string getClassName() const override { return "CGemItem"; }

    // The count label from the count field.
    void updateGemSumLabel();

    int m_id = 0;
    std::string m_icon;
    std::string m_name;
    int m_kind = 0;
    int m_quality = 0;
    int m_value = 0;
    int m_count = 0;
    engine::Sprite* m_pIcon = nullptr;
    engine::LabelTTF* m_pCountLabel = nullptr;

protected:
    CGemItem() = default;

private:
    void build(engine::Sprite* icon, bool withFrame, float countHeight);
};
