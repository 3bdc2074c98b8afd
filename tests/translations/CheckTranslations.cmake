# Runs lupdate over the app's sources into a copy of the English .ts and fails, naming them,
# where it finds a text without its English (unfinished: new, changed or never translated)
# or an English whose text is gone from the sources (vanished). The .ts itself is untouched.
#
#   cmake -DLUPDATE=... -DTS_FILE=... -DSOURCES=LIST_FILE -DINCLUDE=DIR -DWORK=DIR -P this
foreach(var LUPDATE TS_FILE SOURCES INCLUDE WORK)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "${var} is not given")
    endif()
endforeach()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
get_filename_component(name ${TS_FILE} NAME)
set(copy ${WORK}/${name})
file(COPY_FILE ${TS_FILE} ${copy})
execute_process(
    COMMAND ${LUPDATE} -locations none
            -I ${INCLUDE} @${SOURCES} -ts ${copy}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "lupdate failed (${status}):\n${output}")
endif()
# lupdate warns of what it cannot read (a tr() outside a known class, say): that is a fault too.
if(output MATCHES "[Ww]arning|Qualifying with unknown")
    message(FATAL_ERROR "lupdate warned:\n${output}")
endif()

file(READ ${copy} ts)
# One list item per message; the texts' own semicolons must not split it.
string(REPLACE ";" "@SEMICOLON@" ts "${ts}")
string(REPLACE "</message>" "</message>;" ts "${ts}")
set(context "")
set(faults "")
foreach(chunk IN LISTS ts)
    if(chunk MATCHES "<name>([^<]*)</name>")
        set(context "${CMAKE_MATCH_1}")
    endif()
    if(chunk MATCHES "type=\"(unfinished|vanished|obsolete)\"")
        set(kind "${CMAKE_MATCH_1}")
        string(REGEX MATCH "<source>([^<]*)</source>" source "${chunk}")
        set(source "${CMAKE_MATCH_1}")
        string(REPLACE "@SEMICOLON@" ";" source "${source}")
        string(APPEND faults "  ${kind} in ${context}: \"${source}\"\n")
    endif()
endforeach()
if(faults)
    message(FATAL_ERROR "${name} is not complete (run the update_translations target, then "
                        "give every unfinished text its English):\n${faults}")
endif()
message(STATUS "${name}: every text has its English\n${output}")
