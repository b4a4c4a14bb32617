# lmx_add_test(NAME name [SOURCES ...] [LIBS ...] [LABELS ...])
# One Qt Test class in one executable (QTEST_MAIN or QTEST_GUILESS_MAIN),
# registered with CTest. SOURCES defaults to <name>.cpp and LABELS to the
# folder's name. The test links the shared test support: the application's
# part when LIBS names lumaris_app, the Qt Core part otherwise. Every test
# process makes a home folder of its own before main (tests/support/TestHome.cpp),
# so tests never touch the user's files or each other's, also when run by hand.
find_package(Qt5 COMPONENTS Core Test REQUIRED)

# The sanitizer run's options, given to every test (and so to the programs the
# tests start) of a LMX_SANITIZE build.
set(LMX_TEST_SANITIZER_ENVIRONMENT)
if(LMX_SANITIZE)
    set(LMX_TEST_SANITIZER_ENVIRONMENT
        "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1"
        "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp"
        "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endif()

function(lmx_add_test)
    cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
    if(NOT T_SOURCES)
        set(T_SOURCES ${T_NAME}.cpp)
    endif()
    if(NOT T_LABELS)
        get_filename_component(T_LABELS ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    endif()
    if(lumaris_app IN_LIST T_LIBS)
        set(support lmxtest_app)
    else()
        set(support lmxtest_core)
    endif()
    add_executable(${T_NAME} ${T_SOURCES})
    set_target_properties(${T_NAME} PROPERTIES AUTOMOC ON)
    target_link_libraries(${T_NAME} PRIVATE lmxtest_home ${support} Qt5::Test ${T_LIBS})
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set(environment QT_QPA_PLATFORM=offscreen LMX_TOOLS_DIR=${CMAKE_BINARY_DIR}/tools
                    ${LMX_TEST_SANITIZER_ENVIRONMENT})
    set_tests_properties(${T_NAME} PROPERTIES
        LABELS "${T_LABELS}"
        ENVIRONMENT "${environment}"
        TIMEOUT 300)
endfunction()
