# The editor in a real window under a private Xvfb, driven by xdotool.
add_test(NAME mavo.RealMouseEditingUnderXvfb
         COMMAND ${CMAKE_SOURCE_DIR}/tests/mapedit/real_mouse_editing.sh $<TARGET_FILE:mavo> ${CMAKE_BINARY_DIR})
set_tests_properties(mavo.RealMouseEditingUnderXvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 150
                     RESOURCE_LOCK real_window)
