#pragma once

// The PP channel's controller.
class ppSKDController {
public:
    static ppSKDController* sharedInstance();

    void loginPressDown();

private:
    ppSKDController() = default;
};
