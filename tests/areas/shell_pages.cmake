# The shell's own pages and its window on the real scene: the settings page and what the
# menu shows beside it, the first window at twice the scale, and where the layouts meet.
ostrel_add_test(gui_settings_page gui gui/test_settings_page.cpp)
target_link_libraries(gui_settings_page PRIVATE ostrel_gui)
ostrel_add_test(gui_scaled_window gui gui/test_scaled_window.cpp)
target_link_libraries(gui_scaled_window PRIVATE ostrel_gui)
ostrel_add_test(gui_layout_switch gui gui/test_layout_switch.cpp)
target_link_libraries(gui_layout_switch PRIVATE ostrel_gui)
