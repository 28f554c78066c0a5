# Turns every file below a folder into C++ data: a table of (name, bytes) entries,
# the name being the file's path relative to the folder with "/" separators.

set(QUORVANE_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/GenerateResourceData.cmake)

function(quorvane_embed_resources resource_dir output)
  file(GLOB_RECURSE resource_files CONFIGURE_DEPENDS ${resource_dir}/*)
  # A renamed or removed file keeps its old time stamp, so the list itself is a
  # dependency too: it is rewritten (and so newer) only when the set of files changes.
  string(REPLACE ";" "\n" resource_listing "${resource_files}")
  file(CONFIGURE OUTPUT ${output}.files CONTENT "${resource_listing}\n")
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DRESOURCE_DIR=${resource_dir} -DOUTPUT=${output}
            -P ${QUORVANE_EMBED_SCRIPT}
    DEPENDS ${resource_files} ${output}.files ${QUORVANE_EMBED_SCRIPT}
    COMMENT "Embedding resources of ${resource_dir}"
    VERBATIM)
endfunction()
