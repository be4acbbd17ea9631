# Shared build rules: warnings, sanitizers and the helpers every layer uses.

add_compile_options(-Wall -Wextra -Wno-unused-parameter)
# GCC 12 reports -Wrestrict falsely inside std::string's own code at -O3 (GCC bug 105329);
# it stays on for other compilers.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict)
endif()
if(CONTORA_WERROR)
  add_compile_options(-Werror)
endif()
if(CONTORA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# contora_library(NAME SOURCES... [DEPS ...]): one layer as a shared library whose public
# headers live in its include/ folder. Shared, because the host and every module it loads
# (the palette, content extensions, resource modules) must share one window manager, one
# registry connection, one COM runtime: a static copy in each would give each its own.
function(contora_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# contora_tests(NAME SOURCES... DEPS ...): a GoogleTest binary whose cases CTest lists
# one by one, so that they run in parallel and the summary counts each case. Each links the
# shared test helpers (contora_testing).
function(contora_tests name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} contora_testing GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "CONTORA_TEST_TMP=${CMAKE_BINARY_DIR}/test-tmp")
endfunction()

# contora_layer(NAME DEPS ... [PRIVATE_DEPS ...] [TEST_DEPS ...]): the usual shape of a layer
# folder: include/ for its public headers, src/*.cpp for the library and src/*_test.cpp
# beside them for its tests (the binary NAME_tests).
function(contora_layer name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS;TEST_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*_test.cpp)
  list(REMOVE_ITEM sources ${tests} "")
  contora_library(${name} SOURCES ${sources} DEPS ${ARG_DEPS} PRIVATE_DEPS ${ARG_PRIVATE_DEPS})
  if(tests)
    contora_tests(${name}_tests SOURCES ${tests} DEPS ${name} ${ARG_TEST_DEPS})
  endif()
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/Resources.cmake)
