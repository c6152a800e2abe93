# The settings page and what the menu shows beside it, on the real scene.
ostrel_add_test(gui_settings_page gui gui/test_settings_page.cpp)
target_link_libraries(gui_settings_page PRIVATE ostrel_gui)
