# Installs the build into TESSAROY_PREFIX, emptied first, and checks what landed there.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${TESSAROY_PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${TESSAROY_BINARY_DIR} --prefix ${TESSAROY_PREFIX}
  RESULT_VARIABLE installed OUTPUT_VARIABLE listed ERROR_VARIABLE listed)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${listed}")
endif()

set(entry ${TESSAROY_PREFIX}/share/applications/tessaroy.desktop)
set(png ${TESSAROY_PREFIX}/share/icons/hicolor/256x256/apps/tessaroy.png)
foreach(file bin/tessaroy share/applications/tessaroy.desktop share/icons/hicolor/scalable/apps/tessaroy.svg
    share/icons/hicolor/256x256/apps/tessaroy.png)
  if(NOT EXISTS ${TESSAROY_PREFIX}/${file})
    message(FATAL_ERROR "${file} was not installed; cmake --install said:\n${listed}")
  endif()
endforeach()

execute_process(COMMAND ${TESSAROY_DESKTOP_FILE_VALIDATE} ${entry} RESULT_VARIABLE valid OUTPUT_VARIABLE why ERROR_VARIABLE why)
if(NOT valid EQUAL 0)
  message(FATAL_ERROR "the desktop entry is not valid:\n${why}")
endif()
file(READ ${entry} text)
foreach(wanted "\nExec=${TESSAROY_PREFIX}/bin/tessaroy %u\n" "\nIcon=tessaroy\n" "\nMimeType=x-scheme-handler/tessaroy")
  string(FIND "${text}" "${wanted}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the desktop entry has no line \"${wanted}\":\n${text}")
  endif()
endforeach()

# A PNG's header holds its width and height at bytes 16 to 23.
file(READ ${png} size OFFSET 16 LIMIT 8 HEX)
if(NOT size STREQUAL "0000010000000100")
  message(FATAL_ERROR "the PNG icon is not 256×256 (header ${size})")
endif()
