#pragma once

namespace engine {
class LabelTTF;
class Sprite;
}  // namespace engine

// One topic of the help list: its list picture and its name. Both are
// children of the help screen and live as long as it does.
struct HelpLabel_Structure {
    engine::Sprite* m_pSprite = nullptr;
    engine::LabelTTF* m_pLabel = nullptr;
};
