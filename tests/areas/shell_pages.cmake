# The shell's own pages and its window on the real scene: the settings page and what the
# menu shows beside it, and where the layouts meet.
ostrel_add_test(gui_shell_pages gui gui/test_settings_page.cpp gui/test_layout_switch.cpp)
target_link_libraries(gui_shell_pages PRIVATE ostrel_gui)
# The first window at twice the scale: a process of its own, as the scale is set before
# the application starts.
ostrel_add_test(gui_scaled_window gui gui/test_scaled_window.cpp)
target_link_libraries(gui_scaled_window PRIVATE ostrel_gui)
