# The layer fence, checked on the sources as they stand:
#
#   cmake -DMANIFEST=build/layers.cmake -DSOURCE_DIR=. [-DPLANT="FILE|LINE"] -P FenceCheck.cmake
#
# MANIFEST is what configuring wrote (tessaline_write_layer_manifest): each target, its sources
# and the targets it links. Every include of a project header in every source of every target
# must name the header by its path from the source root, and the header must belong to the
# target itself or to a target it links. The compiler sees to the second for includes written
# from the root (each target's include path holds only the headers of what it links), but an
# include written from the file's own folder ("../news/PinchLib.h", or "SceneTable.h" beside
# it) is found there first, whatever the target links: this check closes that gap.
# PLANT adds LINE to FILE as read, to show what the check says of a fault.
# Every fault found is one "fence:" line; any fault fails the run.

cmake_minimum_required(VERSION 3.22)

foreach(required MANIFEST SOURCE_DIR)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "fence: -D${required}=... is required")
    endif()
endforeach()
if(NOT EXISTS ${MANIFEST})
    message(FATAL_ERROR "fence: no manifest at ${MANIFEST}: configure the build first")
endif()
get_filename_component(SOURCE_DIR ${SOURCE_DIR} ABSOLUTE)
include(${MANIFEST})

set(planted_file "")
set(planted_line "")
if(DEFINED PLANT)
    string(FIND "${PLANT}" "|" bar)
    if(bar LESS 1)
        message(FATAL_ERROR "fence: PLANT is FILE|LINE, not ${PLANT}")
    endif()
    string(SUBSTRING "${PLANT}" 0 ${bar} planted_file)
    math(EXPR after "${bar} + 1")
    string(SUBSTRING "${PLANT}" ${after} -1 planted_line)
endif()

# Which targets each header belongs to, and the headers by their file name.
foreach(target ${fence_targets})
    foreach(source ${fence_sources_${target}})
        if(source MATCHES "\\.(h|hpp)$")
            set_property(GLOBAL APPEND PROPERTY "fence_owners:${source}" ${target})
            get_filename_component(name ${source} NAME)
            get_property(named GLOBAL PROPERTY "fence_named:${name}")
            if(NOT source IN_LIST named)
                set_property(GLOBAL APPEND PROPERTY "fence_named:${name}" ${source})
            endif()
        endif()
    endforeach()
endforeach()

set_property(GLOBAL PROPERTY fence_faults 0)
# One fault, its words given in pieces.
function(fault)
    string(JOIN "" text ${ARGV})
    message("fence: ${text}")
    get_property(n GLOBAL PROPERTY fence_faults)
    math(EXPR n "${n} + 1")
    set_property(GLOBAL PROPERTY fence_faults ${n})
endfunction()

# `header` (a path from the root) as `target` includes it: a header of the project that the
# target itself or a target it links holds.
function(check_reach target source written header)
    get_property(owners GLOBAL PROPERTY "fence_owners:${header}")
    if(NOT owners)
        fault("${source} (${target}): ${written} is in no target's sources (list it with the "
              "others of its folder)")
        return()
    endif()
    set(reach ${target} ${fence_links_${target}})
    foreach(owner ${owners})
        if(owner IN_LIST reach)
            return()
        endif()
    endforeach()
    list(JOIN owners ", " holders)
    fault("${source} (${target}): ${written} is a header of ${holders}, which ${target} does "
          "not link")
endfunction()

function(is_file out path)
    if(EXISTS ${SOURCE_DIR}/${path} AND NOT IS_DIRECTORY ${SOURCE_DIR}/${path} AND
       NOT path MATCHES "^\\.\\./")
        set(${out} TRUE PARENT_SCOPE)
    else()
        set(${out} FALSE PARENT_SCOPE)
    endif()
endfunction()

# One include of `source`, as `target` compiles it. The compiler looks for a quoted name in the
# file's own folder first, then on the include path; for <name> on the include path alone.
function(check_include target source delimiter path)
    if(delimiter STREQUAL "<")
        set(written "<${path}>")
    else()
        set(written "\"${path}\"")
    endif()
    get_filename_component(folder ${source} DIRECTORY)
    get_filename_component(beside "${SOURCE_DIR}/${folder}/${path}" ABSOLUTE)
    file(RELATIVE_PATH beside ${SOURCE_DIR} ${beside})
    is_file(beside_found ${beside})
    get_filename_component(normal "${SOURCE_DIR}/${path}" ABSOLUTE)
    file(RELATIVE_PATH normal ${SOURCE_DIR} ${normal})
    is_file(normal_found ${normal})
    set(root_form TRUE)
    if(path MATCHES "(^|/)\\.\\.?(/|$)" OR path MATCHES "^/" OR path MATCHES "//" OR
       path MATCHES "\\\\")
        set(root_form FALSE)
    endif()
    if(delimiter STREQUAL "\"" AND beside_found AND NOT beside STREQUAL path)
        fault("${source} (${target}): ${written} is written from the file's folder, not "
              "from the source root: \"${beside}\"")
        check_reach(${target} ${source} "\"${beside}\"" ${beside})
    elseif(root_form AND normal_found)
        check_reach(${target} ${source} ${written} ${path})
    elseif(normal_found)
        fault("${source} (${target}): ${written} is not written as a path from the source root: "
              "write \"${normal}\"")
        check_reach(${target} ${source} "\"${normal}\"" ${normal})
    elseif(delimiter STREQUAL "\"")
        # Found neither way: it names no file of the project as written.
        get_filename_component(name ${path} NAME)
        get_property(named GLOBAL PROPERTY "fence_named:${name}")
        if(named)
            list(JOIN named ", " candidates)
            fault("${source} (${target}): ${written} names no header from the source root "
                  "(the project's header of that name is ${candidates})")
            foreach(candidate ${named})
                check_reach(${target} ${source} "\"${candidate}\"" ${candidate})
            endforeach()
        else()
            fault("${source} (${target}): ${written} names no header of the project from the "
                  "source root (a header from outside the project is included with <>)")
        endif()
    endif()
endfunction()

set(planted FALSE)
set(include_pattern "^[ \t]*#[ \t]*include[ \t]*([\"<])([^\">]*)[\">]")
set(checked 0)
foreach(target ${fence_targets})
    foreach(source ${fence_sources_${target}})
        if(NOT EXISTS ${SOURCE_DIR}/${source})
            fault("${source} (${target}): listed in the build but not in the source tree")
            continue()
        endif()
        file(STRINGS ${SOURCE_DIR}/${source} lines REGEX "^[ \t]*#[ \t]*include" ENCODING UTF-8)
        if(source STREQUAL planted_file)
            list(APPEND lines "${planted_line}")
            set(planted TRUE)
        endif()
        foreach(line ${lines})
            if(line MATCHES "${include_pattern}")
                check_include(${target} ${source} "${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}")
            endif()
        endforeach()
        math(EXPR checked "${checked} + 1")
    endforeach()
endforeach()

if(planted_file AND NOT planted)
    message(FATAL_ERROR "fence: ${planted_file} is in no target, so nothing was planted")
endif()

list(LENGTH fence_targets targets)
get_property(faults GLOBAL PROPERTY fence_faults)
if(faults GREATER 0)
    message(FATAL_ERROR "fence: ${faults} faults in ${checked} sources of ${targets} targets")
endif()
message("fence: ${checked} sources of ${targets} targets, every include within the layers")
