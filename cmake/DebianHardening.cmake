# Debian's hardening flags, as dpkg-buildflags hands them to every package
# Debian builds: the stack protector, _FORTIFY_SOURCE, format checks, full
# RELRO with immediate binding (the compiler makes position-independent
# programs by itself there). The build type keeps its own -O and -g. File
# names below the source folder are written relative to it, so that where a
# build ran leaves no trace in what it makes.
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT DPKG_BUILDFLAGS)
    message(STATUS "dpkg-buildflags (dpkg-dev) not found: built without Debian's hardening flags")
    return()
endif()

function(tarnvik_debian_flags kind out)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                "DEB_CXXFLAGS_MAINT_STRIP=-g -O2" ${DPKG_BUILDFLAGS} --get ${kind}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE flags
        OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    set(${out} ${flags} PARENT_SCOPE)
endfunction()

tarnvik_debian_flags(CPPFLAGS preprocessorFlags)
tarnvik_debian_flags(CXXFLAGS compilerFlags)
tarnvik_debian_flags(LDFLAGS linkerFlags)
# _FORTIFY_SOURCE needs the optimiser, which a Debug build runs without.
foreach(flag ${preprocessorFlags})
    add_compile_options($<$<NOT:$<CONFIG:Debug>>:${flag}>)
endforeach()
add_compile_options(${compilerFlags})
# The build folder too, given after the source folder so that it wins for
# what lies below both: the compiler's working folder and the generated
# sources are named in the debug information, over which the linker computes
# a program's build id, which stripping keeps.
add_compile_options(-ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
add_link_options(${linkerFlags})
