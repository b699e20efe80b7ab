# pelidor_embed_bitmaps(TARGET MODULE name FILES ...)
# Builds bitmap files into a library as a resource module named "name" (empty: the program's
# own). Each file is named <id>.png or <id>_<anything>.png (or .bmp); the id selects it.
set(PELIDOR_EMBED_BITMAPS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedBitmapsScript.cmake)

function(pelidor_embed_bitmaps target)
  cmake_parse_arguments(ARG "" "MODULE" "FILES" ${ARGN})
  string(MAKE_C_IDENTIFIER "${target}_${ARG_MODULE}" stem)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${stem}_bitmaps.cpp)
  string(REPLACE ";" "|" files "${ARG_FILES}")
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DMODULE=${ARG_MODULE} -DFILES=${files}
            -P ${PELIDOR_EMBED_BITMAPS_SCRIPT}
    DEPENDS ${ARG_FILES} ${PELIDOR_EMBED_BITMAPS_SCRIPT}
    COMMENT "Embedding bitmaps of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
