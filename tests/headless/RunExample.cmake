# Runs one example headless on its script and compares a captured frame with its reference picture.
#   cmake -DPROGRAM=<binary> -DSCRIPT=<input script> -DFRAMES=<n> -DCAPTURE=<frame> -DREFERENCE=<png>
#         -DCOMPARE=<zumvo-compare> -DTOLERANCE=<n> -DWORK=<folder> [-DEXPECT=<regex;...>]
#         -P RunExample.cmake
# With UPDATE_REFERENCE_PICTURES=1 in the environment the captured frame replaces the reference instead.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(actual ${WORK}/frame-${CAPTURE}.png)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
          ZUMVO_HEADLESS=1 ZUMVO_FIXED_STEP=0.016667 ZUMVO_SEED=1 ZUMVO_FRAMES=${FRAMES} ZUMVO_INPUT=${SCRIPT}
          ZUMVO_CAPTURE=${WORK}/frame-%d.png ZUMVO_CAPTURE_FRAMES=${CAPTURE} ${PROGRAM}
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE code
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  TIMEOUT 120)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ended with ${code}\n${output}\n${errors}")
endif()
if(errors MATCHES "never happened|never captured|could not be written")
  message(FATAL_ERROR "the run did not reach everything it was given:\n${errors}")
endif()
foreach(pattern IN LISTS EXPECT)
  if(NOT "${output}${errors}" MATCHES "${pattern}")
    message(FATAL_ERROR "no \"${pattern}\" in the output:\n${output}\n${errors}")
  endif()
endforeach()
if("$ENV{UPDATE_REFERENCE_PICTURES}" STREQUAL "1")
  file(COPY_FILE ${actual} ${REFERENCE})
  message(STATUS "updated ${REFERENCE}")
  return()
endif()
execute_process(
  COMMAND ${COMPARE} ${REFERENCE} ${actual} --tolerance ${TOLERANCE} --diff ${WORK}/difference.png
  RESULT_VARIABLE compared
  OUTPUT_VARIABLE report)
if(NOT compared EQUAL 0)
  message(FATAL_ERROR "frame ${CAPTURE} differs from ${REFERENCE}: ${report}(see ${actual} and ${WORK}/difference.png)")
endif()
message(STATUS "frame ${CAPTURE}: ${report}")
