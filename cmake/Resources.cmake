# Resource scripts compiled by tools/vrrc into resource modules or into a target of their own.
# docs/resources.md describes the script language.

# Compiles SCRIPT into a C++ source that embeds its resources; the name of that source goes
# into out_var. The source depends on the script and on every file the script names (through
# the compiler's dependency file), and a script error fails the build.
function(_contora_compile_resource_script target script out_var)
  get_filename_component(script_path ${script} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  set(output_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}.resources)
  set(source ${output_dir}/resources.cpp)
  add_custom_command(
    OUTPUT ${source}
    COMMAND vrrc --cpp ${source} --depfile ${output_dir}/resources.d ${script_path}
    DEPENDS vrrc ${script_path}
    DEPFILE ${output_dir}/resources.d
    COMMENT "Compiling resource script ${script}"
    VERBATIM)
  set(${out_var} ${source} PARENT_SCOPE)
endfunction()

# contora_resource_module(TARGET <target> OUTPUT_NAME <file name> SCRIPT <file.rcs>): a shared
# object that holds nothing but the resources of SCRIPT, loaded with LoadLibraryW, under the
# exact file name given (such as "VrCtFrameRes.dll").
function(contora_resource_module)
  cmake_parse_arguments(ARG "" "TARGET;OUTPUT_NAME;SCRIPT" "" ${ARGN})
  if(NOT ARG_TARGET OR NOT ARG_OUTPUT_NAME OR NOT ARG_SCRIPT)
    message(FATAL_ERROR "contora_resource_module needs TARGET, OUTPUT_NAME and SCRIPT")
  endif()
  _contora_compile_resource_script(${ARG_TARGET} ${ARG_SCRIPT} source)
  add_library(${ARG_TARGET} MODULE ${source})
  set_target_properties(${ARG_TARGET} PROPERTIES
    PREFIX "" SUFFIX "" OUTPUT_NAME ${ARG_OUTPUT_NAME}
    CXX_VISIBILITY_PRESET hidden)
endfunction()

# contora_embed_resources(<existing target> SCRIPT <file.rcs>): the resources of SCRIPT become
# the target's own, found through its module handle (GetModuleHandleW(nullptr) for an
# executable). An executable exports the one lookup symbol so that the loader can see it.
function(contora_embed_resources target)
  cmake_parse_arguments(ARG "" "SCRIPT" "" ${ARGN})
  if(NOT ARG_SCRIPT)
    message(FATAL_ERROR "contora_embed_resources needs SCRIPT")
  endif()
  _contora_compile_resource_script(${target} ${ARG_SCRIPT} source)
  target_sources(${target} PRIVATE ${source})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_link_options(${target} PRIVATE "LINKER:--export-dynamic-symbol=ContoraResourceBlob")
  endif()
endfunction()
