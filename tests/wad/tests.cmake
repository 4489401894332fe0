# The WAD commands run at the prompt of the built mavo.
add_dependencies(mavo_tests mavo)
add_test(NAME ScriptedWadCommandsOnFreedoom
         COMMAND ${CMAKE_SOURCE_DIR}/tests/wad/scripted_wad_commands.sh
                 $<TARGET_FILE:mavo> ${CMAKE_BINARY_DIR})
set_tests_properties(ScriptedWadCommandsOnFreedoom PROPERTIES SKIP_RETURN_CODE 77
                     ENVIRONMENT "SDL_VIDEODRIVER=dummy;MAVO_HEADLESS=1")
