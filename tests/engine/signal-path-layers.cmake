# Builds each probe, a source compiled as the signal path's library compiles its own,
# and expects it to fail because the header it includes is not found there.
# -DBUILD_DIR=<build folder> -DPROBES=<target=header>|<target=header>...
string(REPLACE "|" ";" probes "${PROBES}")
foreach(probe IN LISTS probes)
    string(REGEX MATCH "^([^=]+)=(.+)$" matched "${probe}")
    set(target "${CMAKE_MATCH_1}")
    set(header "${CMAKE_MATCH_2}")
    execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}" --target "${target}"
                    RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT failed)
        message(FATAL_ERROR "The signal path can include ${header}")
    endif()
    string(REPLACE "." "\\." header_pattern "${header}")
    # gcc's words, then clang's.
    if(NOT output MATCHES "(${header_pattern}: No such file or directory|'${header_pattern}' file not found)")
        message(FATAL_ERROR "The probe that includes ${header} fails for another reason:\n${output}")
    endif()
    message(STATUS "Not in the signal path's reach: ${header}")
endforeach()
