# The browser build: what the desktop finds through pkg-config and CMake packages, made
# here for Emscripten. Debian's header-only libraries are reached through links in the
# build folder (never /usr/include itself, whose C library would shadow Emscripten's);
# OpenAL, WebGL 2 and IndexedDB come with Emscripten.
set(HH_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-deps/include)
file(MAKE_DIRECTORY ${HH_WEB_INCLUDE})
foreach(link nlohmann stb)
  if(NOT EXISTS ${HH_WEB_INCLUDE}/${link})
    file(CREATE_LINK /usr/include/${link} ${HH_WEB_INCLUDE}/${link} SYMBOLIC)
  endif()
endforeach()
if(NOT EXISTS /usr/include/nlohmann/json.hpp OR NOT EXISTS /usr/include/stb/stb_truetype.h)
  message(FATAL_ERROR "The web build needs nlohmann-json3-dev and libstb-dev (scripts/install-deps).")
endif()

# Exceptions are caught and logged by the engine, so they must be catchable here too.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# libc++ 13 has coroutines only as <experimental/coroutine>, and says it is deprecated.
add_compile_options(-Wno-deprecated-experimental-coroutine)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${HH_WEB_INCLUDE})

# Debian's stb is a compiled library; here its implementations are compiled once.
add_library(hh_web_stb STATIC ${PROJECT_SOURCE_DIR}/engine/platform/web/stb/stb_implementation.cpp)
target_include_directories(hh_web_stb SYSTEM PUBLIC ${HH_WEB_INCLUDE}/stb)
add_library(PkgConfig::STB INTERFACE IMPORTED)
set_target_properties(PkgConfig::STB PROPERTIES INTERFACE_LINK_LIBRARIES hh_web_stb)

add_library(PkgConfig::OPENAL INTERFACE IMPORTED)
set_target_properties(PkgConfig::OPENAL PROPERTIES INTERFACE_LINK_LIBRARIES "-lopenal")
# The GL renderer includes <GLES3/gl3.h> here instead of libepoxy.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
set_target_properties(PkgConfig::EPOXY PROPERTIES INTERFACE_LINK_LIBRARIES
  "-sMIN_WEBGL_VERSION=2;-sMAX_WEBGL_VERSION=2")

# GoogleTest from Debian's sources (which name its GTest:: targets), for the tests that
# run under node.
if(HH_BUILD_TESTS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  find_program(HH_NODE NAMES node nodejs REQUIRED)
endif()

# The optimising link runs Emscripten's JavaScript optimiser, whose parser (Debian's
# node-acorn) lives where node does not look by itself.
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")
