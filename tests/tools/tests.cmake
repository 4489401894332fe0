# mavocheck as a program: exit codes and output of whole runs.
set(MAVOCHECK_EXPECT ${CMAKE_SOURCE_DIR}/tests/nodebuilder/expect_run.cmake)
add_test(NAME mavocheck_help_exits_0
         COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:mavocheck> -DARGS=--help
                 -DCODE=0 "-DTEXT=SYNOPSIS.*EXIT STATUS"
                 -DDIR=${CMAKE_BINARY_DIR}/mavocheck_e2e_help -P ${MAVOCHECK_EXPECT})
add_test(NAME mavocheck_without_files_exits_2
         COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:mavocheck> "-DARGS=--json"
                 -DCODE=2 -DTEXT= -DDIR=${CMAKE_BINARY_DIR}/mavocheck_e2e_usage -P ${MAVOCHECK_EXPECT})
add_test(NAME mavocheck_unreadable_main_exits_5
         COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:mavocheck> "-DARGS=-main;none.wad;x.wad"
                 -DCODE=5 "-DTEXT=mavocheck: 0 faults in 0 of 0 levels, 1 not readable"
                 -DDIR=${CMAKE_BINARY_DIR}/mavocheck_e2e_unreadable -P ${MAVOCHECK_EXPECT})
# Every Freedoom level, as text and as JSON lines.
add_test(NAME mavocheck_freedoom_levels
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/tools/mavocheck_freedoom.sh $<TARGET_FILE:mavocheck>)
set_tests_properties(mavocheck_freedoom_levels PROPERTIES SKIP_RETURN_CODE 77)
