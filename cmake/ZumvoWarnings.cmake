# Warnings and sanitizers shared by every target of the project.
option(ZUMVO_EXTRA_WARNINGS "Also warn about shadowing, casts, non-virtual destructors and the like" OFF)

# The stricter set: names that hide others, polymorphic classes without virtual destructors, casts
# that lose alignment, hidden overloads, unused entities, floats silently made doubles, unchecked
# format strings and unmarked switch fall-throughs. -Wnull-dereference is left out: GCC 12 reports
# paths inside the standard library's inlined stream and string code that cannot be taken.
set(ZUMVO_EXTRA_WARNING_FLAGS
  -Wshadow -Wnon-virtual-dtor -Wcast-align -Wunused -Woverloaded-virtual -Wformat=2 -Wimplicit-fallthrough)
# GCC's -Wdouble-promotion names arithmetic that mixes float into double; clang's also every widening
# initialisation and argument, which the float geometry types are made for.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND ZUMVO_EXTRA_WARNING_FLAGS -Wdouble-promotion)
endif()

function(zumvo_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(ZUMVO_EXTRA_WARNINGS)
    target_compile_options(${target} PRIVATE ${ZUMVO_EXTRA_WARNING_FLAGS})
  endif()
  if(ZUMVO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(ZUMVO_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(ZUMVO_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(ZUMVO_SANITIZE STREQUAL "fuzzer")
  # Coverage for libFuzzer in every library the fuzz targets link, with address and undefined checks.
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ZUMVO_SANITIZE=fuzzer needs clang")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(NOT ZUMVO_SANITIZE STREQUAL "")
  message(FATAL_ERROR "ZUMVO_SANITIZE must be empty, 'address', 'thread' or 'fuzzer', not '${ZUMVO_SANITIZE}'")
endif()
