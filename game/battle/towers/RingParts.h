#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace engine {
class LabelTTF;
class Node;
class Sprite;
}  // namespace engine

// What the build and upgrade rings share.
namespace ringparts {

// A design-frame offset from the ring's centre, for the window in use.
engine::Point offset(float x, float y);
// The picture of a plain image file, or an empty sprite (logged) when there is none.
engine::Sprite* picture(const std::string& file);
// The battle layer's money, 0 without a battle.
int battleMoney();
// A price label "0" at (32, 10) on `button` (doubled and at scale 2 on a small window).
engine::LabelTTF* priceLabel(engine::Node* button, int z);
// A hidden picture at (0, 0), anchor (0, 0), on `button`.
engine::Sprite* overlay(engine::Node* button, const std::string& file, int z);
// Buttons at half scale on a window 320 pixels high.
float buttonScale();

}  // namespace ringparts
