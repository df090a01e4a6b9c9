#pragma once

#include "engine/nodes/MenuItemImage.h"

// Image menu item whose normal picture keeps pulsing between 1.2 and 1.0.
// One toggle, shared by every such button, picks the next direction.
class CDDButtonMenu : public engine::MenuItemImage {
public:
    static CDDButtonMenu* Create(const char* normalFile, const char* selectedFile, engine::Ref* target,
                                 engine::SEL_MenuHandler selector);

    std::string getClassName() const override { return "CDDButtonMenu"; }

protected:
    CDDButtonMenu() = default;

private:
    // One half of the pulse, then the next.
    void pulse();
};
