#pragma once

#include <string>

#include "engine/base/Create.h"
#include "engine/base/Geometry.h"
#include "engine/nodes/Sprite.h"

// A sprite without a texture that clips what it and its children draw to a
// band of the window: the scissor test is on with its rectangle while it is
// visited. In design points the band is the full width between y 150 and 480.
class CBillMask : public engine::Sprite {
public:
    static CBillMask* create();

    std::string getClassName() const override { return "CBillMask"; }
    std::string describeExtra() const override;

    // The band in window pixels for the current frame height: x 0,
    // y int(150 s), width int(960 s), height int(330 s), with s = frame
    // height / design height.
    void setWH();
    const engine::Rect& getClipRect() const { return m_clipRect; }

    void visit() override;

protected:
    friend struct engine::Factory;
    CBillMask() = default;

private:
    engine::Rect m_clipRect;
};
