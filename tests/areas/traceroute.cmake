# Network helpers, route and neighbour tables, and the traceroute engine.
ostrel_add_test(unit_net_helpers unit LAYER ostrel_engines unit/test_net_helpers.cpp net/TraceRecorder.h)
ostrel_add_test(net_traceroute net LAYER ostrel_engines net/test_traceroute_netns.cpp net/TraceRecorder.h)
target_compile_definitions(net_traceroute PRIVATE OSTREL_NETNS_TRACE="${CMAKE_SOURCE_DIR}/scripts/netns-trace.sh")
