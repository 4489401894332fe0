# End-to-end runs of the editor.
add_test(NAME mavo.ScriptedRun
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/app/scripted_run.sh $<TARGET_FILE:mavo> ${CMAKE_BINARY_DIR})
set_tests_properties(mavo.ScriptedRun PROPERTIES
                     ENVIRONMENT "SDL_VIDEODRIVER=dummy;MAVO_HEADLESS=1" SKIP_RETURN_CODE 77)
add_test(NAME mavo.RecoveryAfterSignals
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/app/recovery_run.sh $<TARGET_FILE:mavo> ${CMAKE_BINARY_DIR})
set_tests_properties(mavo.RecoveryAfterSignals PROPERTIES
                     ENVIRONMENT "SDL_VIDEODRIVER=dummy;MAVO_HEADLESS=1" SKIP_RETURN_CODE 77)
add_test(NAME mavo.NoDisplayKeepsTheSession
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/app/no_display_run.sh $<TARGET_FILE:mavo> ${CMAKE_BINARY_DIR})
set_tests_properties(mavo.NoDisplayKeepsTheSession PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
add_test(NAME mavo.WindowHiddenAtThePromptUnderXvfb
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/app/window_at_prompt_run.sh $<TARGET_FILE:mavo> ${CMAKE_BINARY_DIR})
set_tests_properties(mavo.WindowHiddenAtThePromptUnderXvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
add_test(NAME mavo.InstalledIntoAPrefix
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/app/install_run.sh ${CMAKE_BINARY_DIR})
set_tests_properties(mavo.InstalledIntoAPrefix PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
