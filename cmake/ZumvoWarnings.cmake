# Warnings and sanitizers shared by every target of the project.
option(ZUMVO_EXTRA_WARNINGS "Also warn about shadowing, casts, non-virtual destructors and the like" OFF)

# The stricter set: names that hide others, polymorphic classes without virtual destructors, casts
# that lose alignment, hidden overloads, unused entities, unchecked format strings and unmarked switch
# fall-throughs. Left out: -Wnull-dereference (GCC 12 reports paths inside the standard library's
# inlined stream and string code that cannot be taken) and -Wdouble-promotion (the float drawing
# types meet double arithmetic on purpose all through the canvas's pixel paths; clang's form also
# names every widening argument).
set(ZUMVO_EXTRA_WARNING_FLAGS
  -Wshadow -Wnon-virtual-dtor -Wcast-align -Wunused -Woverloaded-virtual -Wformat=2 -Wimplicit-fallthrough)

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
