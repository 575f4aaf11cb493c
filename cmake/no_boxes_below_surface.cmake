# Fails when a layer below the automation surface shows a box, puts a question or writes a warning
# itself: such a step hands a Notice to tellUser or a question to askUser, and the surface (or the
# host program) shows it. Run as cmake -DSOURCE_DIR=... -P no_boxes_below_surface.cmake.
file(GLOB_RECURSE sources ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.hpp)
list(FILTER sources EXCLUDE REGEX "/src/(platform|surface)/")
set(shown "ui::(messageBox|ask|askOverwrite|askKeepOrUpdate|askKeepOrOverwrite|pickOne|pickOrType|warn)\\(")
set(found "")
foreach(source IN LISTS sources)
  file(STRINGS ${source} lines REGEX "${shown}")
  foreach(line IN LISTS lines)
    file(RELATIVE_PATH name ${SOURCE_DIR} ${source})
    string(STRIP "${line}" line)
    string(APPEND found "\n  ${name}: ${line}")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "Shown below the automation surface:${found}")
endif()
