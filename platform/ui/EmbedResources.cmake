# pelidor_embed_resources(TARGET TYPE type FILES ...)
# Builds files into a library (or program) as resources of a named type ("XML") of the module
# that holds the target's code, found with FindResourceW (ui/CustomResource.h). Each file is
# named <id>.<ext> or <id>_<anything>.<ext>; the id selects it.
set(PELIDOR_EMBED_RESOURCES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedResourcesScript.cmake CACHE INTERNAL "")

function(pelidor_embed_resources target)
  cmake_parse_arguments(ARG "" "TYPE" "FILES" ${ARGN})
  string(MAKE_C_IDENTIFIER "${target}_${ARG_TYPE}" stem)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${stem}_resources.cpp)
  string(REPLACE ";" "|" files "${ARG_FILES}")
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DTYPE=${ARG_TYPE} -DSTEM=${stem} -DFILES=${files}
            -P ${PELIDOR_EMBED_RESOURCES_SCRIPT}
    DEPENDS ${ARG_FILES} ${PELIDOR_EMBED_RESOURCES_SCRIPT}
    COMMENT "Embedding ${ARG_TYPE} resources of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
  set_source_files_properties(${out} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
