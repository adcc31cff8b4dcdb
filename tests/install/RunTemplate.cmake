# A new developer's first game: the engine installed to a prefix, then only the prefix's bin/ added to
# the PATH. zumvo-new-game makes the game from the installed template, it builds against the prefix,
# and the guide's headless test block, taken from docs/guide/headless-testing.md as written, passes in
# the game's own project. The built game is left for install.template-game, which runs it in a window
# and headless. Then a game with an embedded sound runs from a folder it cannot write to: the sound
# plays and no file is left behind.
include(${CMAKE_CURRENT_LIST_DIR}/InstallTestSupport.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
set(ENV{PATH} "${prefix}/bin:/usr/local/bin:/usr/bin:/bin")
set(game ${WORK_DIR}/SpaceRace)

# Wrong arguments are refused before anything is made.
foreach(arguments "only-one" "${WORK_DIR}/bad;9Lives" "${WORK_DIR}/bad;My-Game")
  execute_process(COMMAND zumvo-new-game ${arguments} RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
  if(result EQUAL 0 OR EXISTS ${WORK_DIR}/bad)
    message(FATAL_ERROR "zumvo-new-game accepted: ${arguments}")
  endif()
endforeach()

run(zumvo-new-game ${game} SpaceRace)
execute_process(COMMAND zumvo-new-game ${game} Other RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
if(result EQUAL 0)
  message(FATAL_ERROR "zumvo-new-game wrote into a folder that is not empty")
endif()

# The guide's block, in the game's project, with the game built a second time under the guide's name.
file(READ ${GUIDE_DIR}/headless-testing.md guide)
string(FIND "${guide}" "can add the same kind of test:" start)
if(start LESS 0)
  message(FATAL_ERROR "headless-testing.md no longer says \"can add the same kind of test:\"")
endif()
string(SUBSTRING "${guide}" ${start} -1 guide)
string(REGEX MATCH "```cmake\n([^`]*)```" found "${guide}")
if(NOT found)
  message(FATAL_ERROR "no cmake block after \"can add the same kind of test:\" in headless-testing.md")
endif()
file(WRITE ${game}/guide-test.cmake "${CMAKE_MATCH_1}")
file(APPEND ${game}/CMakeLists.txt "
enable_testing()
add_executable(my_game main.cpp)
target_link_libraries(my_game PRIVATE zumvo::engine)
zumvo_add_resources(my_game 1000 ICON resources/icon.png 1001 ICON resources/icon.png)
include(guide-test.cmake)
")
file(WRITE ${game}/play.txt "# the ball goes where the pointer goes\n10 mouse move 100 120\n200 mouse move 500 400\n")

run(${CMAKE_COMMAND} -S ${game} -B ${WORK_DIR}/build -DCMAKE_PREFIX_PATH=${prefix}
    -DCMAKE_CXX_COMPILER=${CXX} "-DCMAKE_CXX_FLAGS=${FLAGS} -Wall -Wextra -Werror" "-DCMAKE_EXE_LINKER_FLAGS=${FLAGS}")
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build --parallel 2)

# The reference a developer would keep after looking at it: the scripted run's frame 300. A run
# without the moves must differ from it, or the comparison would prove nothing.
set(headless ${CMAKE_COMMAND} -E env --unset=DISPLAY ZUMVO_HEADLESS=1 ZUMVO_FIXED_STEP=0.016667 ZUMVO_SEED=1
    ZUMVO_FRAMES=300 ZUMVO_CAPTURE_FRAMES=300)
run(${headless} ZUMVO_INPUT=${game}/play.txt ZUMVO_CAPTURE=${game}/reference-%d.png ${WORK_DIR}/build/SpaceRace)
run(${headless} ZUMVO_CAPTURE=${WORK_DIR}/still-%d.png ${WORK_DIR}/build/SpaceRace)
execute_process(COMMAND zumvo-compare ${game}/reference-300.png ${WORK_DIR}/still-300.png
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 1)
  message(FATAL_ERROR "the ball did not move headless: a run without moves compares as ${result}")
endif()
run(${CMAKE_COMMAND} -E chdir ${WORK_DIR}/build ctest --output-on-failure)
file(COPY_FILE ${WORK_DIR}/still-300.png ${game}/reference-300.png)
execute_process(COMMAND ${CMAKE_COMMAND} -E chdir ${WORK_DIR}/build ctest RESULT_VARIABLE result OUTPUT_QUIET)
if(result EQUAL 0)
  message(FATAL_ERROR "the guide's test passed against a reference where the ball never moved")
endif()

# The sound game, installed into a folder of its own, made read-only, and run from there. Root writes
# anywhere, so it runs as nobody then.
run(sox -n -r 8000 -c 1 ${WORK_DIR}/beep.wav synth 0.25 sine 440)
run(${CMAKE_COMMAND} -S ${SOUND_GAME_DIR} -B ${WORK_DIR}/sound-build -DCMAKE_PREFIX_PATH=${prefix}
    -DCMAKE_CXX_COMPILER=${CXX} "-DCMAKE_CXX_FLAGS=${FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${FLAGS}"
    -DSOUND_FILE=${WORK_DIR}/beep.wav)
run(${CMAKE_COMMAND} --build ${WORK_DIR}/sound-build)
set(installed ${WORK_DIR}/installed-game)
set(scratch ${WORK_DIR}/scratch)
file(MAKE_DIRECTORY ${installed} ${scratch}/tmp ${scratch}/home)
file(COPY_FILE ${WORK_DIR}/sound-build/sound_game ${installed}/sound_game)
file(CHMOD ${installed} PERMISSIONS OWNER_READ OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(as_user "")
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(uid STREQUAL "0")
  run(chown -R nobody ${scratch})
  set(as_user setpriv --reuid=nobody --regid=nogroup --clear-groups)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E chdir ${installed}
                        ${CMAKE_COMMAND} -E env --unset=DISPLAY ZUMVO_HEADLESS=1 ZUMVO_FIXED_STEP=0.02
                        ZUMVO_FRAMES=1000 TMPDIR=${scratch}/tmp HOME=${scratch}/home
                        ${as_user} ./sound_game
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE error)
file(CHMOD ${installed} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
file(GLOB left_here RELATIVE ${installed} ${installed}/*)
file(GLOB_RECURSE left_tmp ${scratch}/tmp/*)
file(GLOB left_tmp_folders LIST_DIRECTORIES true ${scratch}/tmp/*)
if(NOT result EQUAL 0 OR NOT out MATCHES "open 1 length 2[0-9][0-9] path ${scratch}/tmp/zumvo-"
   OR NOT out MATCHES "\nplayed\n")
  message(FATAL_ERROR "the sound game did not play its sound (${result}):\n${out}\n${error}")
endif()
if(NOT error MATCHES "sound resources are written to ${scratch}/tmp/zumvo-[^:]*: temp/ below ${installed} cannot be written")
  message(FATAL_ERROR "no line said where the sound went:\n${error}")
endif()
if(NOT left_here STREQUAL "sound_game" OR left_tmp OR left_tmp_folders)
  message(FATAL_ERROR "files left: in the game's folder: ${left_here}; in TMPDIR: ${left_tmp_folders}")
endif()
