# The editor on a pseudo-terminal: escape codes, raw key waits, and the
# terminal restored on every way out.
add_test(NAME mavo.TerminalRun
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/platform/terminal_run.sh $<TARGET_FILE:mavo> ${CMAKE_BINARY_DIR})
set_tests_properties(mavo.TerminalRun PROPERTIES
                     ENVIRONMENT "SDL_VIDEODRIVER=dummy;MAVO_HEADLESS=1" SKIP_RETURN_CODE 77 TIMEOUT 120)
