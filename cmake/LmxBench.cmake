# lmx_add_bench(NAME name SOURCES ... [LIBS ...])
# One benchmark program in <build>/bench. Benchmarks build with everything
# else but are no tests: scripts/bench runs them, in the order they are
# added here, from the list <build>/bench/benches.txt.
function(lmx_add_bench)
    cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${B_NAME} ${B_SOURCES})
    target_link_libraries(${B_NAME} PRIVATE lmxbench ${B_LIBS})
    set_target_properties(${B_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
    set_property(GLOBAL APPEND PROPERTY LMX_BENCHES ${B_NAME})
    get_property(benches GLOBAL PROPERTY LMX_BENCHES)
    string(REPLACE ";" "\n" lines "${benches}")
    file(WRITE ${CMAKE_BINARY_DIR}/bench/benches.txt "${lines}\n")
endfunction()
