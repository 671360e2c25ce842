# GoogleTest for the system being built for. Debian's libgtest-dev holds
# libraries for Linux only; a cross build compiles GoogleTest from the sources
# Debian ships in /usr/src/googletest, with the same compiler and flags.
if(CMAKE_CROSSCOMPILING)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    # It names its targets GTest::gtest and GTest::gtest_main, as the installed one does.
    add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
else()
    find_package(GTest REQUIRED)
endif()
