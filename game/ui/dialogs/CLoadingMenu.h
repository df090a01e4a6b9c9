/*
 * Declares a cover whose create() returns it unattached; the caller adds it to a node and later
 * ends it with removeCover().
 */
#pragma once

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"

namespace engine {
class LabelTTF;
class Sprite;
}  // namespace engine

// "Loading..." cover that takes the touches below it.
class CLoadingMenu : public engine::Layer {
public:
    static CLoadingMenu* create();

    bool init() override;
    std::string getClassName() const override { return "CLoadingMenu"; }

    void removeCover();

    engine::Sprite* getPicture() const { return m_pPicture; }
    engine::LabelTTF* getLabel() const { return m_pLabel; }

protected:
    friend struct engine::Factory;
    CLoadingMenu() = default;

private:
    // Both pointers are borrowed from the child list and stay null when creation fails.
    engine::Sprite* m_pPicture = nullptr;
    engine::LabelTTF* m_pLabel = nullptr;
};
