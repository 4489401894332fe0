# The stub's tests run the built rilkroot, and rilkroot the built editor.
add_dependencies(mavo_tests rilkroot mavo)
add_test(NAME RilkrootWaitsForEnterAtATerminal
         COMMAND ${CMAKE_SOURCE_DIR}/tests/relaunch/terminal_wait.sh $<TARGET_FILE:rilkroot>)
