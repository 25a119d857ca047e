# Fails when a widget-free layer includes a Qt Widgets or Print Support header. Such an
# include can compile there (Qt's include root is on every Qt target's path), so the
# link rules alone do not catch it.
# Usage: cmake -DSOURCE_DIR=<src> -DLAYERS="common;..." -P widgetfree.cmake
set(found "")
foreach(layer IN LISTS LAYERS)
    file(GLOB_RECURSE files ${SOURCE_DIR}/${layer}/*.h ${SOURCE_DIR}/${layer}/*.cpp)
    foreach(file IN LISTS files)
        file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*<Qt(Widgets|PrintSupport)")
        if(lines)
            list(APPEND found "${file}: ${lines}")
        endif()
    endforeach()
endforeach()
if(found)
    list(JOIN found "\n" report)
    message(FATAL_ERROR "Widget headers in widget-free layers:\n${report}")
endif()
message(STATUS "No widget headers in: ${LAYERS}")
