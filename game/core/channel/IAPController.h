#pragma once

// App Store purchases. The store is not part of this library, so buying only
// logs "app store buy: ..."; callers run only in the App Store build.
class IAPController {
public:
    static IAPController* sharedInstance();

    // Returns 1.
    int init();
    // yuan: the price; usersn: the player's user number; productCode such as
    // "AMBT_6yuan".
    void buy(int yuan, const char* usersn, const char* productCode);

private:
    IAPController() = default;
};
