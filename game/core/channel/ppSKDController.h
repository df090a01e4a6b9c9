#pragma once

// The PP channel's controller. The channel SDK is not part of this library,
// so every call does nothing (a purchase is logged as "pp buy: ..."); callers
// run only in the PP build.
class ppSKDController {
public:
    static ppSKDController* sharedInstance();

    // Returns 1.
    int init();
    // Channel login (the account login and the title's start button).
    void loginPressDown();
    // The options panel's user-centre hook.
    void ppCenterPressDown();
    void buy(int yuan, int ingots);
    // Returns 0.
    int ppSYPPMoneyRequest();

private:
    ppSKDController() = default;
};
