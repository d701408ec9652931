# Runs one game script headless on a fresh save folder and fails when the script fails.
# A first line "# args: ..." gives the game extra command-line arguments (e.g. --lang ja).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(STRINGS ${SCRIPT} first_line LIMIT_COUNT 1)
set(extra "")
if(first_line MATCHES "^# args: (.*)$")
  separate_arguments(extra UNIX_COMMAND "${CMAKE_MATCH_1}")
endif()
execute_process(COMMAND ${BIN} --headless --save-dir ${WORK}/save ${extra} --script ${SCRIPT}
                WORKING_DIRECTORY ${WORK}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "script ${SCRIPT} failed (exit ${rc})")
endif()
