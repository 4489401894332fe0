# The preference dialogs in a real editor session.
add_test(NAME mavo.PreferencesSurviveQuit
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/tools/preferences_run.sh $<TARGET_FILE:mavo> ${CMAKE_BINARY_DIR})
set_tests_properties(mavo.PreferencesSurviveQuit PROPERTIES
                     ENVIRONMENT "SDL_VIDEODRIVER=dummy;MAVO_HEADLESS=1" SKIP_RETURN_CODE 77)
