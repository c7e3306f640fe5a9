; The Windows installer: the browser edition, the help text and the batch
; tool for the user alone, without administrator rights, and a working folder
; in Documents that an update or an uninstall never touches.
;
; makensis -DVERSION=1.0.0 -DOUTFILE=... -DPAGE=velmora.html -DREADME=ReadMe.txt
;          -DDATABASE=BaseRingCores.txt -DCALC=velmora-calc.exe -DLAUNCHER=Velmora.exe
;          -DLICENSE=LICENSE -DICON=velmora.ico velmora.nsi

Unicode true
; 64-bit, as the programs it installs.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "MUI2.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmora"

Name "Velmora ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Velmora"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Velmora ${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\Velmora.exe"
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

Section
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "/oname=velmora.html" "${PAGE}"
  File "/oname=ReadMe.txt" "${README}"
  File "/oname=velmora-calc.exe" "${CALC}"
  File "/oname=Velmora.exe" "${LAUNCHER}"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  ; The working folder: the shipped database only where there is none, so
  ; that the user's cores survive every update.
  CreateDirectory "$DOCUMENTS\Velmora"
  SetOutPath "$DOCUMENTS\Velmora"
  SetOverwrite off
  File "/oname=BaseRingCores.txt" "${DATABASE}"
  SetOverwrite on

  SetOutPath "$INSTDIR"
  CreateDirectory "$SMPROGRAMS\Velmora"
  CreateShortcut "$SMPROGRAMS\Velmora\Velmora.lnk" "$INSTDIR\Velmora.exe" "" "$INSTDIR\Velmora.exe" 0
  CreateShortcut "$SMPROGRAMS\Velmora\Удалить Velmora.lnk" "$INSTDIR\Uninstall.exe"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Velmora"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Velmora developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Velmora.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$INSTDIR\velmora.html"
  Delete "$INSTDIR\ReadMe.txt"
  Delete "$INSTDIR\velmora-calc.exe"
  Delete "$INSTDIR\Velmora.exe"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Velmora\Velmora.lnk"
  Delete "$SMPROGRAMS\Velmora\Удалить Velmora.lnk"
  RMDir "$SMPROGRAMS\Velmora"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ; $DOCUMENTS\Velmora holds the user's cores and designs: it stays.
SectionEnd
