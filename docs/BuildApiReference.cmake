# Runs Doxygen and fails on any warning, naming each public member that lacks documentation.
# cmake -DDOXYGEN=<doxygen> -DDOXYFILE=<Doxyfile> -DWARNINGS=<warnings file> -P BuildApiReference.cmake
if(NOT DOXYGEN)
  message(FATAL_ERROR "doxygen is not installed (tools/setup.sh test installs it)")
endif()
file(REMOVE ${WARNINGS})
execute_process(COMMAND ${DOXYGEN} ${DOXYFILE} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "doxygen failed (${result}):\n${out}")
endif()
file(READ ${WARNINGS} warnings)
string(STRIP "${warnings}" warnings)
if(NOT warnings STREQUAL "")
  message(FATAL_ERROR "The API reference has warnings. Each names a header and line; a member \"is not "
                      "documented\" needs a /// comment in its header:\n${warnings}")
endif()
