# Writes the NSIS macros that install and uninstall every file of an
# installed tree, so that the uninstaller removes exactly what was installed
# and nothing else the user keeps in that folder.
#
# cmake -DSTAGE=<tree> -DOUTPUT=<files.nsh> -P ListFiles.cmake
file(GLOB_RECURSE files RELATIVE "${STAGE}" "${STAGE}/*")
list(SORT files)

set(install "!macro InstallFiles\n")
set(folders "")
foreach(file IN LISTS files)
    get_filename_component(folder "${file}" DIRECTORY)
    string(REPLACE "/" "\\" folder "${folder}")
    string(REPLACE "/" "\\" native "${file}")
    if(folder STREQUAL "")
        string(APPEND install "    SetOutPath \"$INSTDIR\"\n")
    else()
        string(APPEND install "    SetOutPath \"$INSTDIR\\${folder}\"\n")
        list(APPEND folders "${folder}")
    endif()
    string(APPEND install "    File \"${STAGE}/${file}\"\n")
    string(APPEND uninstall "    Delete \"$INSTDIR\\${native}\"\n")
endforeach()
string(APPEND install "    SetOutPath \"$INSTDIR\"\n!macroend\n")

# Deepest folders first, so that each is empty when it is removed.
list(REMOVE_DUPLICATES folders)
list(SORT folders ORDER DESCENDING)
foreach(folder IN LISTS folders)
    string(APPEND uninstall "    RMDir \"$INSTDIR\\${folder}\"\n")
endforeach()

file(WRITE "${OUTPUT}" "${install}\n!macro UninstallFiles\n${uninstall}!macroend\n")
