# Fails when a source file includes a header of a folder it must not depend on.
# Run as a test:  cmake -DROLLA_SOURCE_DIR=<checkout> -P cmake/CheckLayers.cmake
#
# The folders and what each may include besides itself, bottom to top. The README's developer
# section shows the same table; a lower folder that must reach a higher one is handed a callback.
cmake_minimum_required(VERSION 3.21)

set(ROLLA_LAYERS
    "formats:"
    "app:formats"
    "ui:app formats"
    "roster:ui app formats"
    "bonus:ui app formats"
    "core:roster bonus ui app formats"
    "launcher:app formats"
)
# The program's start assembles everything.
set(ROLLA_LAYER_TOP app/main.cpp)

if(NOT ROLLA_SOURCE_DIR)
    message(FATAL_ERROR "pass -DROLLA_SOURCE_DIR=<checkout>")
endif()

set(folders "")
foreach(layer IN LISTS ROLLA_LAYERS)
    string(REPLACE ":" ";" parts "${layer}")
    list(GET parts 0 folder)
    list(APPEND folders ${folder})
endforeach()

set(violations 0)
foreach(layer IN LISTS ROLLA_LAYERS)
    string(REGEX MATCH "^[^:]*" folder "${layer}")
    string(REGEX REPLACE "^[^:]*:" "" allowed "${layer}")
    string(REPLACE " " ";" allowed "${allowed}")
    list(APPEND allowed ${folder})
    file(GLOB_RECURSE sources RELATIVE ${ROLLA_SOURCE_DIR}
        ${ROLLA_SOURCE_DIR}/${folder}/*.cpp ${ROLLA_SOURCE_DIR}/${folder}/*.h)
    foreach(source IN LISTS sources)
        if(source IN_LIST ROLLA_LAYER_TOP)
            continue()
        endif()
        file(STRINGS ${ROLLA_SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
        foreach(line IN LISTS includes)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"/]+)/.*" "\\1" target "${line}")
            if(target IN_LIST folders AND NOT target IN_LIST allowed)
                string(STRIP "${line}" line)
                message(SEND_ERROR "${source}: ${line} (${folder}/ may include only: ${allowed})")
                math(EXPR violations "${violations} + 1")
            endif()
        endforeach()
    endforeach()
endforeach()

if(violations GREATER 0)
    message(FATAL_ERROR "${violations} include(s) against the folder layers")
endif()
message(STATUS "folder layers hold")
