# One monkey run from one stage of the game: plays the walkthrough script that reaches the stage
# (none: a fresh install), keeps the save folder it leaves, lets the monkey loose on it and
# writes the monkey's report to REPORT. Fails when the walkthrough or the monkey fails.
#   BIN  SCRIPTS (the folder of the walkthrough scripts)  STAGE (a script's name, or "fresh")
#   WORK  TAPS  SEED  REPORT
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
if(NOT STAGE STREQUAL "fresh")
  execute_process(COMMAND ${BIN} --headless --ads nofill --save-dir ${WORK}/save
                          --script ${SCRIPTS}/${STAGE}.fvs
                  WORKING_DIRECTORY ${SCRIPTS}
                  RESULT_VARIABLE rc OUTPUT_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the walkthrough ${STAGE}.fvs failed (exit ${rc})")
  endif()
endif()
execute_process(COMMAND ${BIN} --headless --ads fill --save-dir ${WORK}/save --monkey ${TAPS}
                        --seed ${SEED}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
file(WRITE ${REPORT} "${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the monkey failed from stage ${STAGE} (exit ${rc})")
endif()
