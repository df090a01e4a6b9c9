#pragma once

#include <string>

namespace engine {
class LabelTTF;
class Node;
struct Point;
}  // namespace engine

// Pieces the hero upgrade, training and re-roll screens share.
namespace heroscreen {

// A label in the screens' font at `at`, added to `parent` at z.
engine::LabelTTF* addLabel(engine::Node* parent, const std::string& text, const engine::Point& at, int z,
                           float size = 20);
// Opens guide entry n over `parent`.
void showGuide(engine::Node* parent, int n);
// Whether tutorial step k waits to be shown.
bool tutorialPending(int k);
// Whether a hero-screen request that got no readable answer may be asked
// again after `retries` repeats; at the limit it logs "<what> after N tries".
bool mayRetry(int retries, int most, const char* what);

}  // namespace heroscreen
