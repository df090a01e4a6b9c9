#pragma once

#include "engine/scene/Layer.h"
#include "game/ui/dialogs/DDWarningProp.h"

// Panel showing one piece of equipment, with its equip, sell, buy or unequip
// button. Only what other screens already call is here so far.
class CEquipmentInfomation : public engine::Layer, public DDWarningProp {
public:
    std::string getClassName() const override { return "CEquipmentInfomation"; }

    // Warning dialog about too few ingots.
    void action(int button) override;
    // OK of the sale confirmation: the sale request.
    virtual void doConfirm();
};
