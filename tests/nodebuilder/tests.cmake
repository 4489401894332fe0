# mavobsp as a program: exit codes and messages of whole runs.
set(MAVOBSP_EXPECT ${CMAKE_SOURCE_DIR}/tests/nodebuilder/expect_run.cmake)
add_test(NAME mavobsp_usage_exits_0
         COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:mavobsp> -DARGS=
                 -DCODE=0 "-DTEXT=Enter    C:.> MavobsP name.wad <output.wad>"
                 -DDIR=${CMAKE_BINARY_DIR}/mavobsp_e2e_usage -P ${MAVOBSP_EXPECT})
add_test(NAME mavobsp_missing_input_exits_5
         COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:mavobsp> "-DARGS=none.wad;out.wad"
                 -DCODE=5 "-DTEXT=Error: WAD file none.wad not found :"
                 -DDIR=${CMAKE_BINARY_DIR}/mavobsp_e2e_missing -P ${MAVOBSP_EXPECT})
# The sanitizers need far more address space than the limit leaves.
if(NOT MAVO_SANITIZE)
  add_test(NAME mavobsp_allocation_failure_exits_5
           COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:mavobsp>
                   -DDIR=${CMAKE_BINARY_DIR}/mavobsp_e2e_memory
                   -P ${CMAKE_SOURCE_DIR}/tests/nodebuilder/expect_no_memory.cmake)
endif()
