# Fails when the program named by PROGRAM links the browser engine directly.
execute_process(COMMAND readelf --dynamic ${PROGRAM}
                OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "readelf could not read ${PROGRAM}")
endif()
if(NOT dynamic MATCHES "NEEDED.*libQt6Widgets")
    message(FATAL_ERROR "readelf listed none of the program's libraries:\n${dynamic}")
endif()
if(dynamic MATCHES "NEEDED[^\n]*(WebEngine|Quick|Qml)")
    message(FATAL_ERROR "The program links the browser engine (${CMAKE_MATCH_0}): it belongs "
                        "in the trailer player's module alone.")
endif()
