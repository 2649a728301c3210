# Fails when a window reads the reader session's state through its writable
# accessors. Windows read state through a const view of the session and
# change it only by commands. Run as: cmake -DSOURCE_DIR=<src> -P check_window_state.cmake
file(GLOB window_folders LIST_DIRECTORIES true ${SOURCE_DIR}/app ${SOURCE_DIR}/shelf ${SOURCE_DIR}/program
     ${SOURCE_DIR}/*/ui)
set(failures "")
foreach(folder ${window_folders})
  file(GLOB files ${folder}/*.h ${folder}/*.cpp)
  foreach(file ${files})
    file(READ ${file} content)
    string(REGEX MATCHALL "session\\.(book|pages|displayFont|bookmarks|shelf|index|context)\\(\\)" found "${content}")
    if(found)
      list(REMOVE_DUPLICATES found)
      list(JOIN found ", " names)
      list(APPEND failures "${file}: ${names}")
    endif()
  endforeach()
endforeach()
if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "A window reaches the session's state through a writable accessor:\n${text}")
endif()
message(STATUS "Windows read the session's state read only")
