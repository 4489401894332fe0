# The screen demo, and a scripted run of it in a real SDL window under Xvfb
# and headless, whose screenshots must be the same.
add_executable(screen_demo ${CMAKE_SOURCE_DIR}/tests/screen/main_screendemo.cpp)
target_link_libraries(screen_demo PRIVATE mavolib)
add_test(NAME ScreenDemo.WindowAndHeadlessScreenshotsAgree
         COMMAND ${CMAKE_SOURCE_DIR}/tests/screen/window_vs_headless.sh
                 $<TARGET_FILE:screen_demo> ${CMAKE_SOURCE_DIR}/tests/screen/demo.script)
set_tests_properties(ScreenDemo.WindowAndHeadlessScreenshotsAgree PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120
                     RESOURCE_LOCK real_window)
add_test(NAME ScreenDemo.UsedUpScriptEndsTheWait
         COMMAND ${CMAKE_SOURCE_DIR}/tests/screen/script_runs_out.sh $<TARGET_FILE:screen_demo>)
add_test(NAME ScreenDemo.RealWindowInputUnderXvfb
         COMMAND ${CMAKE_SOURCE_DIR}/tests/screen/window_real_input.sh $<TARGET_FILE:screen_demo>)
# Tests of real windows run one at a time: X input and focus under a
# loaded machine are the slowest part, and the servers need not compete.
set_tests_properties(ScreenDemo.RealWindowInputUnderXvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120
                     RESOURCE_LOCK real_window)
add_test(NAME ScreenDemo.TerminateEndsTheWait
         COMMAND ${CMAKE_SOURCE_DIR}/tests/screen/terminate_ends_wait.sh $<TARGET_FILE:screen_demo>)
add_test(NAME ScreenDemo.NoDisplayFailsWithAMessage
         COMMAND ${CMAKE_SOURCE_DIR}/tests/screen/no_display.sh $<TARGET_FILE:screen_demo>)
add_test(NAME ScreenDemo.LargeModeFitsTheDesktopUnderXvfb
         COMMAND ${CMAKE_SOURCE_DIR}/tests/screen/window_fits_desktop.sh $<TARGET_FILE:screen_demo>)
set_tests_properties(ScreenDemo.LargeModeFitsTheDesktopUnderXvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
