#pragma once

#include <cstddef>

// Build flags, fixed when the library is built (values from the CMake options).
extern const bool g_b360Version;
extern const bool g_bPPVersion;
extern const bool g_bMMVersion;
extern const bool g_bAppStore;
extern const bool g_bTestServer;
extern const bool g_bTestVersion;
extern const bool g_bTestFlag;

// Client version, major first.
extern const int g_nVersion1;
extern const int g_nVersion2;
extern const int g_nVersion3;
extern const int g_nVersion4;

// Player state, refreshed from server replies.
extern char g_szUserID[1024];
extern char g_szPlayerName[64];
extern int g_sex;
extern int g_iPlayerLevel;
extern int g_iYuanBao;
extern int g_iDaoBi;
extern int g_iShengWang;
extern int g_iVIPLevel;
extern int g_iTDReamin;
extern int g_iTDMax;
extern int g_iPKRemain;
extern int g_iPKMax;
extern int g_iSys_TDTime;
extern int g_iLoginReward;
extern int g_iLevelReward;
extern int g_iPayReward;
extern bool g_bConnectSuccesfull;
extern bool g_bRetinaDisplay;
extern int g_iCurrentMenu;
extern bool g_isTouch;

// Arena: the opponent of the last challenge, and the result (above 0 won, 0
// draw, below 0 lost) and prestige gained of the last fight.
extern int g_iOpponentID;
extern int g_iResult;
extern int g_iShengWangReward;

// Copies text into one of the fixed text buffers above, cut to fit between
// two UTF-8 characters and always terminated.
void setGlobalText(char* buffer, size_t size, const char* text);

template <size_t N>
void setGlobalText(char (&buffer)[N], const char* text) {
    setGlobalText(buffer, N, text);
}

// Back to the state of a fresh process (tests).
void resetPlayerState();
