# Run by CPack on its staging tree before it builds the .deb: gzip the manual pages,
# add the copyright file and the changelog in /usr/share/doc/ostrel, compressed as
# Debian asks (gzip -9n: no name or time stamp, so the same input gives the same bytes),
# and lintian's overrides.
set(usr ${CPACK_TEMPORARY_DIRECTORY}/usr)

function(gzip_in_place file)
  execute_process(COMMAND gzip -9nf ${file} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${file} failed")
  endif()
endfunction()

file(GLOB pages ${usr}/share/man/man*/*)
foreach(page ${pages})
  gzip_in_place(${page})
endforeach()

# The changelog's one entry is this version's release in the AppStream description.
file(STRINGS ${CPACK_OSTREL_METAINFO} release
     REGEX "<release version=\"${CPACK_OSTREL_VERSION}\" date=\"[0-9-]+\"")
if(NOT release MATCHES "date=\"([0-9-]+)\"")
  message(FATAL_ERROR "${CPACK_OSTREL_METAINFO} has no release ${CPACK_OSTREL_VERSION}")
endif()
execute_process(COMMAND date -u -R -d ${CMAKE_MATCH_1}
                OUTPUT_VARIABLE OSTREL_RELEASE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE)
set(PROJECT_VERSION ${CPACK_OSTREL_VERSION})
set(doc ${usr}/share/doc/${CPACK_PACKAGE_NAME})
configure_file(${CPACK_OSTREL_DEB_DIR}/changelog.in ${doc}/changelog @ONLY)
gzip_in_place(${doc}/changelog)
configure_file(${CPACK_OSTREL_DEB_DIR}/copyright ${doc}/copyright COPYONLY)
configure_file(${CPACK_OSTREL_DEB_DIR}/lintian-overrides ${usr}/share/lintian/overrides/${CPACK_PACKAGE_NAME}
               COPYONLY)
