# zumvo_add_resources(<target> <id> <type> <file> [<id> <type> <file>]...)
# Embeds files into an executable as resources the engine finds by id and type (platform::FindResource).
# Ids are 0 to 65535; types are ASCII letters, digits and '_' ("ICON", "IMAGE", "MP3", "WAV", "MID"),
# compared without regard to case. Relative file names are taken from the calling CMakeLists' folder.
# Each call generates one source that is compiled into the target; it may be called more than once.

# In the engine's own tree the embedder is built here; an installed engine brings it as an imported target.
if(TARGET zumvo::embed_resources)
  set(ZUMVO_EMBED_RESOURCES zumvo::embed_resources)
else()
  add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/../tools/embed_resources ${CMAKE_BINARY_DIR}/tools/embed_resources)
  set(ZUMVO_EMBED_RESOURCES zumvo_embed_resources)
endif()

function(zumvo_add_resources target)
  # A static library would let the linker drop the table, which nothing references by name.
  get_target_property(kind ${target} TYPE)
  if(NOT kind STREQUAL "EXECUTABLE")
    message(FATAL_ERROR "zumvo_add_resources(${target}): resources belong to an executable, not a ${kind}")
  endif()
  list(LENGTH ARGN count)
  math(EXPR leftover "${count} % 3")
  if(count EQUAL 0 OR NOT leftover EQUAL 0)
    message(FATAL_ERROR "zumvo_add_resources(${target}): expected <id> <type> <file> triples")
  endif()

  get_target_property(known ${target} ZUMVO_RESOURCE_KEYS)
  if(known STREQUAL "known-NOTFOUND")
    set(known "")
  endif()
  set(arguments "")
  set(files "")
  math(EXPR last "${count} - 1")
  foreach(index RANGE 0 ${last} 3)
    math(EXPR type_index "${index} + 1")
    math(EXPR file_index "${index} + 2")
    list(GET ARGN ${index} id)
    list(GET ARGN ${type_index} type)
    list(GET ARGN ${file_index} file)
    if(NOT id MATCHES "^[0-9]+$" OR id GREATER 65535)
      message(FATAL_ERROR "zumvo_add_resources(${target}): id '${id}' is not a number from 0 to 65535")
    endif()
    if(NOT type MATCHES "^[A-Za-z0-9_]+$")
      message(FATAL_ERROR "zumvo_add_resources(${target}): type '${type}' must be ASCII letters, digits or '_'")
    endif()
    math(EXPR id "${id}") # drops leading zeros, so 07 and 7 are the same resource
    string(TOUPPER "${id}:${type}" key)
    if(key IN_LIST known)
      message(FATAL_ERROR "zumvo_add_resources(${target}): resource ${id} ${type} is added twice")
    endif()
    list(APPEND known ${key})
    get_filename_component(file "${file}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND arguments ${id} ${type} ${file})
    list(APPEND files ${file})
  endforeach()
  set_property(TARGET ${target} PROPERTY ZUMVO_RESOURCE_KEYS "${known}")

  get_target_property(calls ${target} ZUMVO_RESOURCE_CALLS)
  if(calls STREQUAL "calls-NOTFOUND")
    set(calls 0)
  endif()
  set(output "${CMAKE_CURRENT_BINARY_DIR}/${target}_resources_${calls}.cpp")
  math(EXPR calls "${calls} + 1")
  set_property(TARGET ${target} PROPERTY ZUMVO_RESOURCE_CALLS ${calls})

  add_custom_command(
    OUTPUT "${output}"
    COMMAND ${ZUMVO_EMBED_RESOURCES} "${output}" ${arguments}
    DEPENDS ${ZUMVO_EMBED_RESOURCES} ${files}
    COMMENT "Embedding resources of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE "${output}")
endfunction()
