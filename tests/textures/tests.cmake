# The sprite and picture viewers from the prompt of a real mavo run.
add_test(NAME mavo.ViewersAtThePrompt
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/textures/viewers_prompt.sh $<TARGET_FILE:mavo> ${CMAKE_BINARY_DIR})
set_tests_properties(mavo.ViewersAtThePrompt PROPERTIES
                     ENVIRONMENT "SDL_VIDEODRIVER=dummy;MAVO_HEADLESS=1" SKIP_RETURN_CODE 77)
