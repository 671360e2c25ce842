; The Windows installer: for the current user, with no administrator rights.
; It adds a Start menu entry and offers Tarnvik in Explorer's "Open with" for
; the archives' extensions without claiming them; making it their default
; program is a choice, off by default, because other programs use .dat and
; .000-.009 too. The uninstaller removes what was installed and gives the
; extensions back the programs they had.
;
; It speaks English, German or French, as the system's language is; there is
; no language to choose. The uninstaller picks its language the same way.
;
; Installed silently (/S), it does what the defaults do; /ASSOCIATE chooses
; the associations too.
;
; makensis -INPUTCHARSET UTF8 -DSTAGE=<installed tree> -DFILES=<files.nsh>
; -DICON=<tarnvik.ico> -DPICTURE=<welcome.bmp> -DLICENCE=<licence.txt>
; -DOUTFILE=<installer> -DVERSION=<version>; files.nsh lists the tree's files
; for both directions, and texts.nsh, in UTF-8, has the texts.

; The program is 64-bit, and so is the installer: no 32-bit layer is needed.
Target amd64-unicode
!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "Sections.nsh"

!define PRODUCT "Tarnvik"
!define PROGID "Tarnvik.Archive"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnvik"
!define APP_KEY "Software\Classes\Applications\tarnvik.exe"
; Where the installer keeps what it changed, to undo it.
!define STATE_KEY "Software\Tarnvik\Installer"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${STATE_KEY}" "Folder"
SetCompressor /SOLID lzma
ShowInstDetails nevershow
ShowUninstDetails nevershow

; The program's own name, icon and picture throughout, in place of NSIS's.
BrandingText "${PRODUCT} ${VERSION}"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${PICTURE}"

!define MUI_WELCOMEPAGE_TEXT "$(WelcomeText)"
!insertmacro MUI_PAGE_WELCOME
; The MIT licence asks for no agreement to install or use the program, so
; the page only shows it.
!define MUI_LICENSEPAGE_TEXT_BOTTOM "$(LicenceNote)"
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!insertmacro MUI_PAGE_LICENSE "${LICENCE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\tarnvik.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first is the one for systems in any other language.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "German"
!insertmacro MUI_LANGUAGE "French"
!include "${__FILEDIR__}/texts.nsh"

!include "${FILES}"

; Offers Tarnvik in the extension's "Open with" list, leaving its default as
; it is.
!macro OfferFor EXTENSION
    WriteRegStr HKCU "Software\Classes\${EXTENSION}\OpenWithProgids" "${PROGID}" ""
    WriteRegStr HKCU "${APP_KEY}\SupportedTypes" "${EXTENSION}" ""
!macroend

; Makes Tarnvik the extension's default program, keeping the one it had.
!macro ClaimFor EXTENSION
    ReadRegStr $0 HKCU "Software\Classes\${EXTENSION}" ""
    WriteRegStr HKCU "${STATE_KEY}\Previous" "${EXTENSION}" "$0"
    WriteRegStr HKCU "Software\Classes\${EXTENSION}" "" "${PROGID}"
!macroend

; Gives the extension back its program if Tarnvik is still its default, and
; takes Tarnvik out of its "Open with" list.
!macro ReleaseFor EXTENSION
    ClearErrors
    ReadRegStr $0 HKCU "${STATE_KEY}\Previous" "${EXTENSION}"
    ${IfNot} ${Errors}
        ReadRegStr $1 HKCU "Software\Classes\${EXTENSION}" ""
        ${If} $1 == "${PROGID}"
            ${If} $0 == ""
                DeleteRegValue HKCU "Software\Classes\${EXTENSION}" ""
            ${Else}
                WriteRegStr HKCU "Software\Classes\${EXTENSION}" "" "$0"
            ${EndIf}
        ${EndIf}
    ${EndIf}
    DeleteRegValue HKCU "Software\Classes\${EXTENSION}\OpenWithProgids" "${PROGID}"
    DeleteRegKey /ifempty HKCU "Software\Classes\${EXTENSION}\OpenWithProgids"
    DeleteRegKey /ifempty HKCU "Software\Classes\${EXTENSION}"
!macroend

!macro ForEachExtension MACRO
    !insertmacro ${MACRO} ".dat"
    !insertmacro ${MACRO} ".000"
    !insertmacro ${MACRO} ".001"
    !insertmacro ${MACRO} ".002"
    !insertmacro ${MACRO} ".003"
    !insertmacro ${MACRO} ".004"
    !insertmacro ${MACRO} ".005"
    !insertmacro ${MACRO} ".006"
    !insertmacro ${MACRO} ".007"
    !insertmacro ${MACRO} ".008"
    !insertmacro ${MACRO} ".009"
!macroend

; Tells Explorer that file associations changed.
!macro NotifyExplorer
    System::Call "shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)"
!macroend

Section "${PRODUCT}" SectionProgram
    SectionIn RO
    ; A folder made for the installation folder goes with it.
    ${GetParent} "$INSTDIR" $0
    ${IfNot} ${FileExists} "$0\*.*"
        WriteRegStr HKCU "${STATE_KEY}" "MadeFolder" "$0"
    ${EndIf}
    !insertmacro InstallFiles
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    WriteRegStr HKCU "${STATE_KEY}" "Folder" "$INSTDIR"

    CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\tarnvik.exe"

    WriteRegStr HKCU "Software\Classes\${PROGID}" "" "Rogue Squadron archive"
    WriteRegStr HKCU "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\tarnvik.exe,0"
    WriteRegStr HKCU "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\tarnvik.exe" "%1"'
    WriteRegStr HKCU "${APP_KEY}" "FriendlyAppName" "${PRODUCT}"
    WriteRegStr HKCU "${APP_KEY}\shell\open\command" "" '"$INSTDIR\tarnvik.exe" "%1"'
    !insertmacro ForEachExtension OfferFor

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} ${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tarnvik.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    !insertmacro NotifyExplorer
SectionEnd

Section /o "$(ClaimName)" SectionClaim
    !insertmacro ForEachExtension ClaimFor
    !insertmacro NotifyExplorer
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
    !insertmacro MUI_DESCRIPTION_TEXT ${SectionProgram} "$(ProgramDescription)"
    !insertmacro MUI_DESCRIPTION_TEXT ${SectionClaim} "$(ClaimDescription)"
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Function .onInit
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/ASSOCIATE" $1
    ${IfNot} ${Errors}
        !insertmacro SelectSection ${SectionClaim}
    ${EndIf}
FunctionEnd

; Keys the installer made for its own are removed where they are empty.
Section "Uninstall"
    !insertmacro ForEachExtension ReleaseFor
    DeleteRegKey HKCU "Software\Classes\${PROGID}"
    DeleteRegKey HKCU "${APP_KEY}"
    DeleteRegKey /ifempty HKCU "Software\Classes\Applications"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    DeleteRegKey /ifempty HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall"
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    !insertmacro UninstallFiles
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    ReadRegStr $0 HKCU "${STATE_KEY}" "MadeFolder"
    ${If} $0 != ""
        RMDir "$0"
    ${EndIf}
    DeleteRegKey HKCU "${STATE_KEY}"
    DeleteRegKey /ifempty HKCU "Software\Tarnvik"
    !insertmacro NotifyExplorer
SectionEnd
