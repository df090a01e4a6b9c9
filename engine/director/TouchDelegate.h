#pragma once

#include <vector>

namespace engine {

class Touch;

// Receiver of touches from the TouchDispatcher. A targeted delegate gets one
// touch at a time and claims it by returning true from ccTouchBegan; the
// moves, end and cancel of that touch then go to it alone among the targeted
// delegates. A standard delegate gets every touch that no swallowing
// targeted delegate took, in lists.
//
// A delegate leaves the dispatchers when it is destroyed.
class TouchDelegate {
public:
    virtual ~TouchDelegate();

    virtual bool ccTouchBegan(Touch* touch);
    virtual void ccTouchMoved(Touch* touch);
    virtual void ccTouchEnded(Touch* touch);
    virtual void ccTouchCancelled(Touch* touch);

    virtual void ccTouchesBegan(const std::vector<Touch*>& touches);
    virtual void ccTouchesMoved(const std::vector<Touch*>& touches);
    virtual void ccTouchesEnded(const std::vector<Touch*>& touches);
    virtual void ccTouchesCancelled(const std::vector<Touch*>& touches);

protected:
    TouchDelegate() = default;
};

}  // namespace engine
