# lmx_add_test(NAME name SOURCES ... [LIBS ...] [LABELS ...])
# One Qt Test executable, registered with CTest. GUI tests run offscreen and
# every test gets its own home and settings folders, never the user's.
find_package(Qt5 COMPONENTS Core Test REQUIRED)

function(lmx_add_test)
    cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    set_target_properties(${T_NAME} PROPERTIES AUTOMOC ON)
    target_link_libraries(${T_NAME} PRIVATE Qt5::Test ${T_LIBS})
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set(home ${CMAKE_BINARY_DIR}/test-home/${T_NAME})
    set_tests_properties(${T_NAME} PROPERTIES
        LABELS "${T_LABELS}"
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HOME=${home};XDG_CONFIG_HOME=${home}/.config;XDG_DATA_HOME=${home}/.local/share;LMX_TOOLS_DIR=${CMAKE_BINARY_DIR}/tools"
        TIMEOUT 300)
endfunction()
