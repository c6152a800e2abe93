# The Debian package, built from this tree once for the checks that follow it: lintian,
# a clean install and purge in an empty root, and the postinst's ICMP capability.
set(OSTREL_CHECK_PACKAGE ${CMAKE_SOURCE_DIR}/scripts/check-package.sh)
foreach(step build lintian install icmp)
  add_test(NAME package_${step} COMMAND ${OSTREL_CHECK_PACKAGE} ${step} ${CMAKE_BINARY_DIR})
  set_tests_properties(package_${step} PROPERTIES LABELS unit ENVIRONMENT OSTREL_TEST_GUARD=1)
endforeach()
set_tests_properties(package_build PROPERTIES FIXTURES_SETUP ostrel_deb)
set_tests_properties(package_lintian package_install package_icmp PROPERTIES FIXTURES_REQUIRED ostrel_deb)
set_tests_properties(package_icmp PROPERTIES SKIP_RETURN_CODE 77)
