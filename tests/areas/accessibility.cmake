# What a screen reader meets: the real app's AT-SPI tree under Xvfb, both layouts.
# Skipped when no AT-SPI bus can be started.
add_test(NAME gui_accessibility_tree
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/gui/a11y_tree.py $<TARGET_FILE:ostrel>)
set_tests_properties(gui_accessibility_tree PROPERTIES LABELS "gui;accessibility" SKIP_RETURN_CODE 77
                     ENVIRONMENT "OSTREL_TEST_GUARD=1" TIMEOUT 300)
# The theme's colour pairs against the contrast minimums.
# The light and the dark set; a stand-in desktop portal on a private bus says which.
ostrel_add_test(gui_contrast gui gui/test_contrast.cpp support/FakeSettingsPortal.h)
target_link_libraries(gui_contrast PRIVATE ostrel_gui)
# Dark windows and text sizes as the desktop prefers them.
ostrel_add_test(gui_appearance gui gui/test_appearance.cpp support/FakeSettingsPortal.h)
target_link_libraries(gui_appearance PRIVATE ostrel_gui)
