# The palette module (VrCtFrame.vrx) is built from several folders: host/, palette/, content/
# and later views/, online/, search/, today/. Each folder is a part: a static library of
# position-independent code compiled with hidden visibility, so that the module exports only
# what it marks VRRX_EXPORT. Headers sit beside their sources and are included from the
# repository root ("content/registry_info.h").

# contora_module_part(NAME DEPS ... [TEST_DEPS ...]): the folder's *.cpp (not *_test.cpp) as
# the static library NAME (an interface library while the folder holds headers only), its
# *_test.cpp as the GoogleTest binary NAME_tests, which also links the host tests' fixture
# (vrelion_testing).
function(contora_module_part name)
  cmake_parse_arguments(ARG "" "" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  list(REMOVE_ITEM sources ${tests} "")
  if(sources)
    add_library(${name} STATIC ${sources})
    set_target_properties(${name} PROPERTIES
      CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
  if(tests)
    contora_tests(${name}_tests SOURCES ${tests} DEPS ${name} vrelion_testing ${ARG_TEST_DEPS})
  endif()
endfunction()

# contora_palette_module(TARGET FILE_NAME PARTS ...): the module under its exact file name in
# the program folder, holding every object of its parts (whole archives: a part's objects
# may be reached only through the module's exports or static registrations).
function(contora_palette_module target file_name)
  cmake_parse_arguments(ARG "" "" "PARTS" ${ARGN})
  set(parts)
  foreach(part ${ARG_PARTS})
    get_target_property(type ${part} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      list(APPEND parts "$<LINK_LIBRARY:WHOLE_ARCHIVE,${part}>")
    else()
      list(APPEND parts ${part})
    endif()
  endforeach()
  add_library(${target} MODULE ${PROJECT_SOURCE_DIR}/cmake/empty_module.cpp)
  set_target_properties(${target} PROPERTIES
    PREFIX "" SUFFIX "" OUTPUT_NAME ${file_name}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    LIBRARY_OUTPUT_DIRECTORY ${VRELION_PROGRAM_DIR})
  target_link_libraries(${target} PRIVATE ${parts})
  target_link_options(${target} PRIVATE "LINKER:--no-undefined")
endfunction()
