# The Windows build ships as a ZIP: the tool, which needs only Windows's own
# DLLs, with the README and the licence beside it.
install(TARGETS tarnvik-cli RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME tarnvik-cli)
set(CPACK_PACKAGE_VENDOR "Tarnvik")
set(CPACK_SYSTEM_NAME windows-x86_64)
set(CPACK_STRIP_FILES ON)
include(CPack)
