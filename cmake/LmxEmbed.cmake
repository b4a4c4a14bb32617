# lmx_embed_file(OUTPUT input.cpp INPUT file SYMBOL name): generates a C++
# source that holds the file's bytes exactly (see EmbedFile.cmake).
set(LMX_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedFile.cmake)

function(lmx_embed_file)
    cmake_parse_arguments(E "" "OUTPUT;INPUT;SYMBOL" "" ${ARGN})
    add_custom_command(
        OUTPUT ${E_OUTPUT}
        COMMAND ${CMAKE_COMMAND} -DINPUT=${E_INPUT} -DOUTPUT=${E_OUTPUT} -DSYMBOL=${E_SYMBOL}
                -P ${LMX_EMBED_SCRIPT}
        DEPENDS ${E_INPUT} ${LMX_EMBED_SCRIPT}
        COMMENT "Embedding ${E_INPUT}")
endfunction()
