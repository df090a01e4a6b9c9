#pragma once

#include <string>

namespace engine {
class Node;
class Sprite;
class Texture2D;
}  // namespace engine

// Pictures of the item screens: registered with the texture release registry
// and drawn at half scale on a window 320 pixels high.
namespace itemart {

bool isSmallWindow();
// Halves the node's scale on a small window.
void fitWindow(engine::Node* node);
// A sprite of the picture, registered and fitted; null when it cannot be made.
engine::Sprite* sprite(const std::string& name);
// The same without registering (the caller registers the picture).
engine::Sprite* plainSprite(const std::string& name);
engine::Texture2D* texture(const std::string& name);

}  // namespace itemart
