# The Windows build ships as a ZIP and as an installer (the target
# tarnvik_installer, with NSIS): the window and the tool, the Qt DLLs and
# plugins the window needs, the README with the pages it links to that a
# Windows user reads (the window's and the Windows notes), and the licence.
# Qt and the programs take the C++ runtime in statically, so no MinGW DLL
# ships.
install(TARGETS tarnvik-cli RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/docs/window.md ${PROJECT_SOURCE_DIR}/docs/windows.md
        DESTINATION docs)

if(TARNVIK_BUILD_UI)
    install(TARGETS tarnvik RUNTIME DESTINATION .)
    foreach(module Core Gui Widgets)
        install(FILES $<TARGET_FILE:Qt6::${module}> DESTINATION .)
    endforeach()
    # Qt looks for its plugins in folders beside the program.
    foreach(folderAndPlugin
            platforms:QWindowsIntegrationPlugin
            styles:QWindowsVistaStylePlugin
            imageformats:QGifPlugin imageformats:QICOPlugin imageformats:QJpegPlugin
            imageformats:QTgaPlugin imageformats:QTiffPlugin imageformats:QWebpPlugin)
        string(REPLACE ":" ";" folderAndPlugin ${folderAndPlugin})
        list(GET folderAndPlugin 0 folder)
        list(GET folderAndPlugin 1 plugin)
        install(FILES $<TARGET_FILE:Qt6::${plugin}> DESTINATION ${folder})
    endforeach()

    # Qt's own texts for its dialogs, in the languages the window speaks; the
    # window looks for them in a folder beside it. They are the same for
    # every system, so the host's serve.
    foreach(language de fr)
        find_file(TARNVIK_QT_${language}_QM qtbase_${language}.qm REQUIRED
                  PATHS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}
                        ${QT_HOST_PATH}/share/qt6/translations
                  NO_CMAKE_FIND_ROOT_PATH)
        install(FILES ${TARNVIK_QT_${language}_QM} DESTINATION translations)
    endforeach()

    find_program(TARNVIK_MAKENSIS makensis)
    if(TARNVIK_MAKENSIS)
        set(stage ${CMAKE_CURRENT_BINARY_DIR}/installer-tree)
        set(files ${CMAKE_CURRENT_BINARY_DIR}/installer-files.nsh)
        set(licence ${CMAKE_CURRENT_BINARY_DIR}/installer-licence.txt)
        add_custom_target(tarnvik_installer
            COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
            COMMAND ${CMAKE_COMMAND} --install ${PROJECT_BINARY_DIR} --prefix ${stage} --strip
            COMMAND ${CMAKE_COMMAND} -DSTAGE=${stage} -DOUTPUT=${files}
                    -P ${CMAKE_CURRENT_LIST_DIR}/ListFiles.cmake
            COMMAND ${CMAKE_COMMAND} -DLICENCE=${PROJECT_SOURCE_DIR}/LICENSE -DOUTPUT=${licence}
                    -P ${CMAKE_CURRENT_LIST_DIR}/Licence.cmake
            COMMAND ${TARNVIK_MAKENSIS} -V2 -INPUTCHARSET UTF8 -DSTAGE=${stage} -DFILES=${files}
                    -DICON=${PROJECT_SOURCE_DIR}/ui/tarnvik.ico
                    -DPICTURE=${PROJECT_SOURCE_DIR}/resources/installer/welcome.bmp
                    -DLICENCE=${licence} -DVERSION=${PROJECT_VERSION}
                    -DOUTFILE=${PROJECT_BINARY_DIR}/tarnvik-${PROJECT_VERSION}-setup.exe
                    ${CMAKE_CURRENT_LIST_DIR}/tarnvik.nsi
            DEPENDS tarnvik tarnvik-cli
            VERBATIM)
    endif()
endif()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME tarnvik)
set(CPACK_PACKAGE_VENDOR "Tarnvik")
set(CPACK_SYSTEM_NAME windows-x86_64)
set(CPACK_STRIP_FILES ON)
include(CPack)
