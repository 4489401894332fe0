# Runs PROGRAM on a 420 MB input whose directory of 26,317,201 entries fills
# the file, with its address space limited to 300 MB: the directory cannot
# be allocated, and the run must end with exit code 5 and the allocation's
# size instead of crashing.
file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR})
# Header: "PWAD", 0x01919191 entries at offset 0x01010101.
execute_process(COMMAND sh -c "printf 'PWAD\\221\\221\\221\\001\\001\\001\\001\\001' > big.wad && truncate -s 420M big.wad"
                WORKING_DIRECTORY ${DIR} RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "cannot make the large input")
endif()
execute_process(COMMAND sh -c "ulimit -v 300000 && exec '${PROGRAM}' big.wad out.wad"
                WORKING_DIRECTORY ${DIR} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE ${DIR})
if(NOT code EQUAL 5)
  message(FATAL_ERROR "exit code ${code}, expected 5\n${out}${err}")
endif()
if(NOT out MATCHES "Error: cannot allocate 421075216 bytes :")
  message(FATAL_ERROR "output lacks the allocation failure:\n${out}")
endif()
