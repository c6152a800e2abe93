# Server monitor: the agent and registry, the screen and its settings, the CLI command.
ostrel_add_test(unit_monitor unit unit/test_monitor_engine.cpp support/HttpFixture.h)
ostrel_add_test(unit_monitor_screen unit unit/test_monitor_screen.cpp support/HttpFixture.h
    support/RecordingMonitorUI.h)
