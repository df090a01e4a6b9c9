#pragma once

#include <string>

#include "engine/scene/Node.h"

// The build ring over an empty build site. One per battle.
class TowerMenu : public engine::Node {
public:
    static TowerMenu* sharedService();
    // Deletes the ring (the battle takes it off its parent first).
    static void onDelete();

    std::string getClassName() const override { return "TowerMenu"; }

    void RefreshUI(int);
    void hide();

protected:
    TowerMenu() = default;
    ~TowerMenu() override;

private:
    static TowerMenu* s_instance;
};
