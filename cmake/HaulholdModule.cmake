# hh_module(NAME <target> [DEPS ...] [SYSTEM_DEPS ...])
# A module is one folder: every .cpp in it and in its internal/ folder forms a static
# library, its headers are reached as "<top folder>/<module>/<file>.h" from the project
# root. The headers in internal/ are the module's own: only the module, its tests and
# its benchmarks include them.
function(hh_module)
  cmake_parse_arguments(M "" "NAME" "DEPS;SYSTEM_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/internal/*.cpp)
  if(NOT sources)
    return()  # a module folder that has no code yet
  endif()
  add_library(${M_NAME} STATIC ${sources})
  target_include_directories(${M_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${M_NAME} PUBLIC ${M_DEPS} ${M_SYSTEM_DEPS} PRIVATE hh_warnings)
  # The game links every engine module.
  set_property(GLOBAL APPEND PROPERTY HH_ENGINE_MODULES ${M_NAME})
endfunction()

# hh_test(NAME <target> [DEPS ...] [SOURCES ...]): every .cpp in the folder (or just the
# SOURCES given, for a folder that holds more than one binary) forms one GoogleTest binary.
function(hh_test)
  cmake_parse_arguments(T "" "NAME" "DEPS;SOURCES" ${ARGN})
  if(T_SOURCES)
    set(sources ${T_SOURCES})
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(${T_NAME} ${sources})
  target_link_libraries(${T_NAME} PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main GTest::gmock hh_warnings)
  if(EMSCRIPTEN)
    # One test per binary, run by node (its fetch would stand in for the file system's).
    # The browser's C library has the C locale only, so tests of the user's locale stay out.
    add_test(NAME ${T_NAME}.UnderNode
             COMMAND ${HH_NODE} --no-experimental-fetch $<TARGET_FILE:${T_NAME}> --gtest_filter=-*UsersLocale*)
    set_tests_properties(${T_NAME}.UnderNode PROPERTIES ENVIRONMENT "HH_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
    return()
  endif()
  # XDG_DATA_HOME points into the build folder so that a test that forgets its own
  # temporary data folder can never touch the player's real saves.
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "HH_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
               ENVIRONMENT_MODIFICATION "XDG_DATA_HOME=set:${CMAKE_BINARY_DIR}/test-data")
endfunction()
