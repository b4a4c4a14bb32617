# lmx_door(TARGET HEADER...): the headers through which a library's users reach
# it, and no others. Each is linked into <build>/<folder>/<TARGET>-door, and
# that folder alone goes on the users' include path, so that an include of one
# of the library's internal headers from outside fails to compile. The links
# point at the sources, so edits and compiler messages land in the tree.
function(lmx_door target)
    set(door ${CMAKE_CURRENT_BINARY_DIR}/${target}-door)
    file(MAKE_DIRECTORY ${door})
    foreach(header ${ARGN})
        get_filename_component(name ${header} NAME)
        file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${door}/${name} SYMBOLIC)
    endforeach()
    target_include_directories(${target} INTERFACE ${door})
endfunction()
