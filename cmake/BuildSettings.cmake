# Build settings: where the account service and the maker's web service live.
# Defaults point at the local account service in tools/, which `make run` starts.

set(TESSAROY_ACCOUNT_SERVICE_URL "http://127.0.0.1:54321" CACHE STRING "Account service base address")
set(TESSAROY_ACCOUNT_SERVICE_KEY "local-anon-key" CACHE STRING "Account service public (anon) key")
set(TESSAROY_WEB_BASE_URL "http://127.0.0.1:54321" CACHE STRING "Maker's web service base address")
set(TESSAROY_FUNNEL_ENDPOINT "${TESSAROY_WEB_BASE_URL}/api/funnel/app-event" CACHE STRING "Funnel event endpoint")

configure_file(${PROJECT_SOURCE_DIR}/cmake/BuildSettings.h.in
  ${PROJECT_BINARY_DIR}/generated/BuildSettings.h @ONLY)
add_library(tessaroy_build_settings INTERFACE)
target_include_directories(tessaroy_build_settings INTERFACE ${PROJECT_BINARY_DIR}/generated)
