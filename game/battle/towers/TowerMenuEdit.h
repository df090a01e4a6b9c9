#pragma once

#include <string>

#include "engine/scene/Node.h"

// The upgrade ring over a built tower. One per battle.
class TowerMenuEdit : public engine::Node {
public:
    static TowerMenuEdit* sharedService();
    // Deletes the ring (the battle takes it off its parent first).
    static void onDelete();

    std::string getClassName() const override { return "TowerMenuEdit"; }

    void updateDisplay();
    void hide();

protected:
    TowerMenuEdit() = default;
    ~TowerMenuEdit() override;

private:
    static TowerMenuEdit* s_instance;
};
