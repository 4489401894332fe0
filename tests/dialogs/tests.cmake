# The help viewer from the prompt of a real mavo run.
add_test(NAME mavo.HelpAtThePrompt
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/dialogs/help_prompt.sh $<TARGET_FILE:mavo> ${CMAKE_BINARY_DIR})
set_tests_properties(mavo.HelpAtThePrompt PROPERTIES
                     ENVIRONMENT "SDL_VIDEODRIVER=dummy;MAVO_HEADLESS=1" SKIP_RETURN_CODE 77)
