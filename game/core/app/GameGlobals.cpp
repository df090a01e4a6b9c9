/*
 * Defines the process-wide build flags, version numbers and player state, and the two functions
 * that write text into the fixed buffers and clear the state. The flags and version are constants,
 * so a reset leaves them as they are.
 */
#include "game/core/app/GameGlobals.h"

#include <cstring>
#include <string>

#include "engine/ui/Utf8.h"

// A const at namespace scope is private to its source file by default; the extern declarations in
// the header make these visible to other files.
const bool g_b360Version = AT_FLAG_360 != 0;
const bool g_bPPVersion = AT_FLAG_PP != 0;
const bool g_bMMVersion = AT_FLAG_MM != 0;
const bool g_bAppStore = AT_FLAG_APPSTORE != 0;
const bool g_bTestServer = AT_FLAG_TEST_SERVER != 0;
const bool g_bTestVersion = AT_FLAG_TEST_VERSION != 0;
const bool g_bTestFlag = AT_FLAG_TEST_FLAG != 0;

const int g_nVersion1 = 1;
const int g_nVersion2 = 0;
const int g_nVersion3 = 1;
const int g_nVersion4 = 12;

char g_szUserID[1024] = {0};
char g_szPlayerName[64] = {0};
int g_sex = 0;
int g_iPlayerLevel = 0;
int g_iYuanBao = 0;
int g_iDaoBi = 0;
int g_iShengWang = 0;
int g_iVIPLevel = 0;
int g_iTDReamin = 0;
int g_iTDMax = 0;
int g_iPKRemain = 0;
int g_iPKMax = 0;
int g_iSys_TDTime = 0;
int g_iLoginReward = 0;
int g_iLevelReward = 0;
int g_iPayReward = 0;
bool g_bConnectSuccesfull = false;
bool g_bRetinaDisplay = false;
int g_iCurrentMenu = 0;
bool g_isTouch = true;
int g_iOpponentID = 0;
int g_iResult = 0;
int g_iShengWangReward = 0;

void setGlobalText(char* buffer, size_t size, const char* text) {
    if (!buffer || size == 0) return;
    if (!text) text = "";
    // Copied first, so text may even point into buffer itself.
    const std::string whole(text);
    // One byte is held back for the terminator: with size 8, three 3-byte characters are cut to
    // two, 6 bytes, and the NUL goes at index 6.
    const size_t length = engine::utf8::fitBytes(whole, size - 1);
    std::memcpy(buffer, whole.data(), length);
    buffer[length] = '\0';
}

void resetPlayerState() {
    g_szUserID[0] = '\0';
    g_szPlayerName[0] = '\0';
    g_sex = 0;
    g_iPlayerLevel = g_iYuanBao = g_iDaoBi = g_iShengWang = g_iVIPLevel = 0;
    g_iTDReamin = g_iTDMax = g_iPKRemain = g_iPKMax = g_iSys_TDTime = 0;
    g_iLoginReward = g_iLevelReward = g_iPayReward = 0;
    g_bConnectSuccesfull = false;
    g_bRetinaDisplay = false;
    g_iCurrentMenu = 0;
    // The one flag that starts out true.
    g_isTouch = true;
    g_iOpponentID = 0;
    g_iResult = 0;
    g_iShengWangReward = 0;
}
