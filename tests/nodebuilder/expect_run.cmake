# Runs PROGRAM with ARGS in a fresh DIR and checks its exit code and that its
# output matches TEXT; the run must leave DIR empty.
file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR})
execute_process(COMMAND ${PROGRAM} ${ARGS} WORKING_DIRECTORY ${DIR}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL CODE)
  message(FATAL_ERROR "exit code ${code}, expected ${CODE}\n${out}${err}")
endif()
if(NOT out MATCHES "${TEXT}")
  message(FATAL_ERROR "output lacks '${TEXT}':\n${out}")
endif()
file(GLOB left ${DIR}/*)
if(left)
  message(FATAL_ERROR "files left behind: ${left}")
endif()
file(REMOVE_RECURSE ${DIR})
