# zumvo_add_game(<target> [RELOADABLE] <source>...)
# A game whose sources end with ZUMVO_GAME(<class>) (engine/core/GameMain.h). Without RELOADABLE it is
# an ordinary program linked with the engine. With RELOADABLE it is a game library, lib<target>.so,
# that `zumvo-run lib<target>.so` runs and loads again after every build, keeping the window and, with
# GameSave/GameLoad, the game's state (docs/guide/live-reload.md). The library carries no engine: it
# uses the host's, so the engine's singletons exist once.
function(zumvo_add_game target)
  cmake_parse_arguments(PARSE_ARGV 1 GAME "RELOADABLE" "" "")
  if(NOT GAME_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "zumvo_add_game(${target}): no sources")
  endif()
  if(NOT GAME_RELOADABLE)
    add_executable(${target} ${GAME_UNPARSED_ARGUMENTS})
    target_link_libraries(${target} PRIVATE zumvo::engine)
    return()
  endif()
  if(TARGET zumvo_engine)
    set(engine zumvo_engine)
  else()
    set(engine zumvo::engine)
  endif()
  add_library(${target} MODULE ${GAME_UNPARSED_ARGUMENTS})
  target_compile_definitions(${target} PRIVATE ZUMVO_RELOADABLE)
  target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:${engine},INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_features(${target} PRIVATE cxx_std_20)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC marks the statics of inline functions and templates as unique symbols, and a library that
    # defines one can never be unloaded: every old build would stay in memory.
    target_compile_options(${target} PRIVATE -fno-gnu-unique)
  endif()
  set_target_properties(${target} PROPERTIES PREFIX "lib")
endfunction()
