# Installs the desktop integration files into a fresh prefix and has the
# desktop's own checkers read them. Run with -DBUILD=<build folder> -DPREFIX=<empty folder>.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} --component desktop
  RESULT_VARIABLE installed)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed")
endif()

set(id org.tallowmere.Vantrel)
set(entry ${PREFIX}/share/applications/${id}.desktop)
set(metainfo ${PREFIX}/share/metainfo/${id}.metainfo.xml)
foreach(size 16 24 32 48 64 128 256 512)
  if(NOT EXISTS ${PREFIX}/share/icons/hicolor/${size}x${size}/apps/${id}.png)
    message(FATAL_ERROR "no ${size}x${size} icon installed")
  endif()
endforeach()

execute_process(COMMAND desktop-file-validate ${entry} RESULT_VARIABLE valid OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(NOT valid EQUAL 0 OR NOT said STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate: ${said}")
endif()
file(STRINGS ${entry} mime REGEX "^MimeType=.*video/mp4;.*video/quicktime;")
if(mime STREQUAL "")
  message(FATAL_ERROR "the entry opens no videos")
endif()

execute_process(COMMAND appstreamcli validate --no-net --explain ${metainfo} RESULT_VARIABLE valid
  OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(NOT valid EQUAL 0)
  message(FATAL_ERROR "appstreamcli validate: ${said}")
endif()
