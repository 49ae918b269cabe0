# What the browser build uses instead of the desktop's packages: the libraries web/build-deps built into
# BROOM_WEB_PREFIX (found through pkg-config like the desktop ones), our own binding runtime in place of
# Debian's tolua++ library, and GoogleTest built from Debian's sources for the binding tests under node.
set(BROOM_WEB_PREFIX "" CACHE PATH "Where web/build-deps installed the browser libraries")
if(NOT BROOM_WEB_PREFIX)
  message(FATAL_ERROR "the browser build needs -DBROOM_WEB_PREFIX=DIR (scripts/web sets it)")
endif()

# The browser build has no threads of its own; the target still names the C library's stand-ins.
find_package(Threads REQUIRED)

# The generator runs on this machine; its output compiles for the browser.
find_program(TOLUA_EXE NAMES tolua++5.1 REQUIRED)
set(RAPIDJSON_INCLUDE_DIRS ${BROOM_WEB_PREFIX}/include)

# The generated bindings include the installed tolua++.h; it is given to them alone, away from the rest of
# the desktop's headers.
find_file(TOLUA_HEADER tolua++.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH REQUIRED)
file(COPY ${TOLUA_HEADER} DESTINATION ${CMAKE_BINARY_DIR}/tolua-include)
add_library(broom_tolua STATIC ${CMAKE_SOURCE_DIR}/web/tolua/tolua_runtime.cpp)
target_include_directories(broom_tolua PUBLIC ${CMAKE_BINARY_DIR}/tolua-include)
target_link_libraries(broom_tolua PUBLIC PkgConfig::LUA51)
set(TOLUA_LIB broom_tolua)

set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
# Its own build names the targets GTest::gtest, GTest::gtest_main and GTest::gmock, as the desktop's package does.
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
