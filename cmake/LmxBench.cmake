# lmx_add_bench(NAME name SOURCES ... [LIBS ...])
# One benchmark program in <build>/bench. Benchmarks build with everything
# else; scripts/bench runs them, in the order they are added here, from the
# list <build>/bench/benches.txt. Each is also a CTest test of the label
# bench: a smoke run (LMX_BENCH_SMOKE, one round on tiny sizes) through
# bench/run-bench, which fails when it fails or prints a row without a
# figure, and judges no figure.
function(lmx_add_bench)
    cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${B_NAME} ${B_SOURCES})
    target_link_libraries(${B_NAME} PRIVATE lmxbench ${B_LIBS})
    set_target_properties(${B_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
    set_property(GLOBAL APPEND PROPERTY LMX_BENCHES ${B_NAME})
    get_property(benches GLOBAL PROPERTY LMX_BENCHES)
    string(REPLACE ";" "\n" lines "${benches}")
    file(WRITE ${CMAKE_BINARY_DIR}/bench/benches.txt "${lines}\n")

    add_test(NAME ${B_NAME}
             COMMAND ${PROJECT_SOURCE_DIR}/bench/run-bench $<TARGET_FILE:${B_NAME}>)
    set_tests_properties(${B_NAME} PROPERTIES
        LABELS bench
        ENVIRONMENT "LMX_BENCH_SMOKE=1;QT_QPA_PLATFORM=offscreen;${LMX_TEST_SANITIZER_ENVIRONMENT}"
        TIMEOUT 120)
endfunction()
