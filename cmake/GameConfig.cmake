# Build flags of the game library, one byte each, fixed at build time.
option(AMBERTIDE_360_VERSION "Store channel's own login and payment (g_b360Version)" ON)
option(AMBERTIDE_PP_VERSION "PP channel login (g_bPPVersion)" OFF)
option(AMBERTIDE_MM_VERSION "MM channel battle start (g_bMMVersion)" OFF)
option(AMBERTIDE_APPSTORE "App Store purchase path (g_bAppStore)" OFF)
option(AMBERTIDE_TEST_SERVER "Use the test server base URL (g_bTestServer)" OFF)
option(AMBERTIDE_TEST_VERSION "Test displays and request log (g_bTestVersion)" OFF)
option(AMBERTIDE_TEST_FLAG "Test label on the screens (g_bTestFlag)" OFF)

set(AMBERTIDE_SERVER_URL "http://127.0.0.1:8080" CACHE STRING "Game server base URL, no trailing slash")
set(AMBERTIDE_TEST_SERVER_URL "http://127.0.0.1:8081" CACHE STRING "Test server base URL, no trailing slash")

function(ambertide_flag_value out opt)
  if(${opt})
    set(${out} 1 PARENT_SCOPE)
  else()
    set(${out} 0 PARENT_SCOPE)
  endif()
endfunction()

ambertide_flag_value(AT_FLAG_360 AMBERTIDE_360_VERSION)
ambertide_flag_value(AT_FLAG_PP AMBERTIDE_PP_VERSION)
ambertide_flag_value(AT_FLAG_MM AMBERTIDE_MM_VERSION)
ambertide_flag_value(AT_FLAG_APPSTORE AMBERTIDE_APPSTORE)
ambertide_flag_value(AT_FLAG_TEST_SERVER AMBERTIDE_TEST_SERVER)
ambertide_flag_value(AT_FLAG_TEST_VERSION AMBERTIDE_TEST_VERSION)
ambertide_flag_value(AT_FLAG_TEST_FLAG AMBERTIDE_TEST_FLAG)

set(AMBERTIDE_CONFIG_DEFINITIONS
  AT_FLAG_360=${AT_FLAG_360}
  AT_FLAG_PP=${AT_FLAG_PP}
  AT_FLAG_MM=${AT_FLAG_MM}
  AT_FLAG_APPSTORE=${AT_FLAG_APPSTORE}
  AT_FLAG_TEST_SERVER=${AT_FLAG_TEST_SERVER}
  AT_FLAG_TEST_VERSION=${AT_FLAG_TEST_VERSION}
  AT_FLAG_TEST_FLAG=${AT_FLAG_TEST_FLAG}
  "AT_SERVER_URL=\"${AMBERTIDE_SERVER_URL}\""
  "AT_TEST_SERVER_URL=\"${AMBERTIDE_TEST_SERVER_URL}\""
)
