# The start-up service with the review pacing, and the tablet's background themes.
ostrel_add_test(unit_review unit unit/test_review.cpp support/LoopbackHttpServer.h support/EchoTool.h)

ostrel_add_test(unit_themes unit unit/test_themes.cpp support/PictureFiles.h)
target_link_libraries(unit_themes PRIVATE ostrel_shell)

ostrel_add_test(gui_themes gui gui/test_themes_panel.cpp support/PictureFiles.h)
target_link_libraries(gui_themes PRIVATE ostrel_gui)
