# `make package` (the `package` target): ostrel_<version>_amd64.deb with everything the
# install rules put under the prefix. Its library dependencies come from dpkg-shlibdeps;
# only what the programs load at run time without linking it is named here: the QML
# modules the pages import and Qt's SVG plugins for the pictures. The postinst gives the
# programs CAP_NET_RAW where the kernel keeps some users from opening ping sockets.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ostrel)
set(CPACK_PACKAGE_VENDOR "The Ostrel developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "network diagnostics: ping, traceroute, DNS, whois, port scan")
set(CPACK_PACKAGE_DESCRIPTION
    "Ostrel Pro runs ping, traceroute, DNS lookup, whois, TCP port scans, HTTP\n"
    "monitoring and a scan of the local network, and keeps every run with its\n"
    "transcript in a history. It comes as a Qt Quick application for phone and\n"
    "tablet layouts (ostrel) and as a command line (ostrel-cli) that works on the\n"
    "same history and server list.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_FILE_NAME "ostrel_${PROJECT_VERSION}_amd64")
set(CPACK_STRIP_FILES ON)

set(OSTREL_PACKAGE_MAINTAINER "The Ostrel developers <packages@ostrel.app>"
    CACHE STRING "Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${OSTREL_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://ostrel.app/pro)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qml6-module-qtquick, qml6-module-qtquick-controls, qml6-module-qtquick-templates, \
qml6-module-qtquick-layouts, qml6-module-qtquick-window, qml6-module-qtquick-dialogs, \
qml6-module-qt-labs-folderlistmodel, qml6-module-qtqml-workerscript, libqt6svg6")
# setcap, for the postinst
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libcap2-bin)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# No postrm: the capability lives on the program files and goes with them, and the
# users' data in their homes is theirs to keep; there is nothing to undo.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/deb/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# What Debian asks of the package's files and that a plain `cmake --install` does not
# need: compressed manual pages, the copyright file and a changelog.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian-files.cmake)
# read by debian-files.cmake (CPack hands on only the CPACK_ variables)
set(CPACK_OSTREL_DEB_DIR ${CMAKE_CURRENT_LIST_DIR}/deb)
set(CPACK_OSTREL_METAINFO ${CMAKE_SOURCE_DIR}/resources/desktop/app.ostrel.Ostrel.metainfo.xml)
set(CPACK_OSTREL_VERSION ${PROJECT_VERSION})

include(CPack)
