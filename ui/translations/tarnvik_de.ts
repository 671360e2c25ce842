<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>BackgroundWork</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>CompareCommand</name>
    <message>
        <source>%1 file(s) of %2 cannot be read, %3 the first: %4</source>
        <translation>%1 Datei(en) von %2 können nicht gelesen werden, als erste %3: %4</translation>
    </message>
    <message>
        <source>The directory of %1 ends early: only %2 of %3 records could be read</source>
        <translation>Das Verzeichnis von %1 endet zu früh: Nur %2 von %3 Einträgen konnten gelesen werden</translation>
    </message>
    <message>
        <source>this archive</source>
        <translation>diesem Archiv</translation>
    </message>
    <message>
        <source>No changes from %1</source>
        <translation>Keine Änderungen gegenüber %1</translation>
    </message>
    <message>
        <source>Changed: %1, only in this archive: %2, only in the other: %3, moved: %4</source>
        <translation>Geändert: %1, nur in diesem Archiv: %2, nur im anderen: %3, verschoben: %4</translation>
    </message>
    <message>
        <source>Compared with %1</source>
        <translation>Verglichen mit %1</translation>
    </message>
    <message>
        <source>The other file is read as an archive of the same kind as the one open.</source>
        <translation>Die andere Datei wird als Archiv derselben Art wie das geöffnete gelesen.</translation>
    </message>
</context>
<context>
    <name>ComparedEntries</name>
    <message>
        <source>changed</source>
        <translation>geändert</translation>
    </message>
    <message>
        <source>only in this archive</source>
        <translation>nur in diesem Archiv</translation>
    </message>
    <message>
        <source>only in the other archive</source>
        <translation>nur im anderen Archiv</translation>
    </message>
    <message>
        <source>moved</source>
        <translation>verschoben</translation>
    </message>
    <message>
        <source>moved to %1</source>
        <translation>verschoben nach %1</translation>
    </message>
    <message>
        <source>holds changes</source>
        <translation>enthält Änderungen</translation>
    </message>
</context>
<context>
    <name>DraggedFiles</name>
    <message>
        <source>Cannot create file %1.
%2</source>
        <translation>Datei %1 kann nicht erstellt werden.
%2</translation>
    </message>
</context>
<context>
    <name>EntryViews</name>
    <message>
        <source>Archive tree</source>
        <translation>Archivbaum</translation>
    </message>
    <message>
        <source>Entries</source>
        <translation>Einträge</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
</context>
<context>
    <name>ExtractionReport</name>
    <message>
        <source>Stream read error</source>
        <translation>Lesefehler</translation>
    </message>
    <message>
        <source>Stream write error</source>
        <translation>Schreibfehler</translation>
    </message>
    <message>
        <source>Cannot create file %1</source>
        <translation>Datei %1 kann nicht erstellt werden</translation>
    </message>
    <message>
        <source>The entry runs past the end of the archive</source>
        <translation>Der Eintrag reicht über das Ende des Archivs hinaus</translation>
    </message>
    <message>
        <source>Unknown reason</source>
        <translation>Unbekannter Grund</translation>
    </message>
    <message>
        <source>1 file</source>
        <translation>1 Datei</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 Dateien</translation>
    </message>
    <message>
        <source>... and %1 more</source>
        <translation>... und %1 weitere</translation>
    </message>
    <message>
        <source>%1 as %2</source>
        <translation>%1 als %2</translation>
    </message>
    <message>
        <source>%1.
%2: %3.</source>
        <translation>%1.
%2: %3.</translation>
    </message>
    <message>
        <source>%1 of %2 written.</source>
        <translation>%1 von %2 geschrieben.</translation>
    </message>
    <message>
        <source>Extracted to %1:</source>
        <translation>Entpackt nach %1:</translation>
    </message>
    <message>
        <source>%1 written, %2 renamed, %3 skipped, %4 failed.</source>
        <translation>%1 geschrieben, %2 umbenannt, %3 übersprungen, %4 fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Cancelled: the rest was not extracted.</source>
        <translation>Abgebrochen: Der Rest wurde nicht entpackt.</translation>
    </message>
    <message>
        <source>Renamed:</source>
        <translation>Umbenannt:</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Not written:</source>
        <translation>Nicht geschrieben:</translation>
    </message>
</context>
<context>
    <name>KindAdvice</name>
    <message>
        <source>Cannot tell the kind of archive %1 is from its name.
The window opens BUNDLE.000, BUNDLE.001 and so on as Bundle archives and files ending in .dat as Data files. File &gt; Open... reads any file with the filter you choose</source>
        <translation>An seinem Namen ist nicht zu erkennen, welche Art Archiv %1 ist.
Das Fenster öffnet BUNDLE.000, BUNDLE.001 usw. als Bundle-Archive und Dateien mit der Endung .dat als Data-Dateien. Datei &gt; Öffnen... liest jede Datei mit dem dort gewählten Filter</translation>
    </message>
</context>
<context>
    <name>LogoTagline</name>
    <message>
        <source>archive browser %1</source>
        <translation>Archiv-Browser %1</translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <source>Re&amp;load</source>
        <translation>Neu &amp;laden</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
    <message>
        <source>&amp;Extract...</source>
        <translation>&amp;Entpacken...</translation>
    </message>
    <message>
        <source>&amp;Replace...</source>
        <translation>E&amp;rsetzen...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation>&amp;Suchen...</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;List</source>
        <translation>&amp;Liste</translation>
    </message>
    <message>
        <source>&amp;Details</source>
        <translation>&amp;Details</translation>
    </message>
    <message>
        <source>by &amp;Name</source>
        <translation>nach &amp;Name</translation>
    </message>
    <message>
        <source>by &amp;Size</source>
        <translation>nach &amp;Größe</translation>
    </message>
    <message>
        <source>by &amp;Offset</source>
        <translation>nach &amp;Offset</translation>
    </message>
    <message>
        <source>&amp;Preview</source>
        <translation>&amp;Vorschau</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Home &amp;Page</source>
        <translation>&amp;Homepage</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>Ü&amp;ber...</translation>
    </message>
</context>
<context>
    <name>PreviewContent</name>
    <message>
        <source>no memory for a picture of %1 x %2</source>
        <translation>kein Speicher für ein Bild von %1 x %2</translation>
    </message>
    <message>
        <source>not a PCX picture</source>
        <translation>kein PCX-Bild</translation>
    </message>
    <message>
        <source>PCX with %1 bits in %2 planes is not supported</source>
        <translation>PCX mit %1 Bit in %2 Ebenen wird nicht unterstützt</translation>
    </message>
    <message>
        <source>the PCX header&apos;s size is not possible</source>
        <translation>die Größe im PCX-Kopf ist nicht möglich</translation>
    </message>
    <message>
        <source>the PCX header claims %1 bytes of pixels, more than the %2 a preview decodes</source>
        <translation>der PCX-Kopf gibt %1 Byte Pixeldaten an, mehr als die %2, die eine Vorschau dekodiert</translation>
    </message>
    <message>
        <source>the PCX header claims %1 bytes of pixels, more than its %2 bytes of data can hold</source>
        <translation>der PCX-Kopf gibt %1 Byte Pixeldaten an, mehr als seine %2 Byte Daten fassen können</translation>
    </message>
    <message>
        <source>the PCX picture&apos;s data ends early</source>
        <translation>die Daten des PCX-Bildes enden zu früh</translation>
    </message>
    <message>
        <source>the %1 picture&apos;s data ends early</source>
        <translation>die Daten des %1-Bildes enden zu früh</translation>
    </message>
    <message>
        <source>the picture&apos;s format is not known</source>
        <translation>das Format des Bildes ist unbekannt</translation>
    </message>
    <message>
        <source>not a RIFF WAVE file</source>
        <translation>keine RIFF-WAVE-Datei</translation>
    </message>
    <message>
        <source>the format chunk is too short</source>
        <translation>der Format-Chunk ist zu kurz</translation>
    </message>
    <message>
        <source>the format chunk gives no sample rate or channels</source>
        <translation>der Format-Chunk nennt keine Abtastrate oder Kanäle</translation>
    </message>
    <message>
        <source>the data chunk comes before the format chunk</source>
        <translation>der Daten-Chunk steht vor dem Format-Chunk</translation>
    </message>
    <message>
        <source>no data chunk</source>
        <translation>kein Daten-Chunk</translation>
    </message>
    <message>
        <source>no format chunk</source>
        <translation>kein Format-Chunk</translation>
    </message>
    <message>
        <source>not a TGA picture</source>
        <translation>kein TGA-Bild</translation>
    </message>
    <message>
        <source>the TGA picture&apos;s data ends early</source>
        <translation>die Daten des TGA-Bildes enden zu früh</translation>
    </message>
    <message>
        <source>the TGA header&apos;s size is not possible</source>
        <translation>die Größe im TGA-Kopf ist nicht möglich</translation>
    </message>
    <message>
        <source>the %1 picture of %2 x %3 pixels takes %4 bytes, more than the %5 a preview decodes</source>
        <translation>das %1-Bild von %2 x %3 Pixeln braucht %4 Byte, mehr als die %5, die eine Vorschau dekodiert</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>ReplaceWrite</name>
    <message>
        <source>The directory of %1 ends early: only %2 of %3 records could be read</source>
        <translation>Das Verzeichnis von %1 endet zu früh: Nur %2 von %3 Einträgen konnten gelesen werden</translation>
    </message>
    <message>
        <source>%1 has changed on the disk since it was opened; open it again</source>
        <translation>%1 wurde seit dem Öffnen auf dem Datenträger geändert; öffnen Sie es erneut</translation>
    </message>
    <message>
        <source>%1 is read-only; write the new archive into a copy instead</source>
        <translation>%1 ist schreibgeschützt; schreiben Sie das neue Archiv stattdessen in eine Kopie</translation>
    </message>
    <message>
        <source>%1 is the archive itself; write it in place instead</source>
        <translation>%1 ist das Archiv selbst; ersetzen Sie es stattdessen direkt</translation>
    </message>
</context>
<context>
    <name>StatusPanels</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Name: %1</source>
        <translation>Name: %1</translation>
    </message>
    <message>
        <source>Size: %1</source>
        <translation>Größe: %1</translation>
    </message>
    <message>
        <source>Offset: %1</source>
        <translation>Offset: %1</translation>
    </message>
    <message>
        <source>Element(s): %1</source>
        <translation>Elemente: %1</translation>
    </message>
    <message>
        <source>Found: %1</source>
        <translation>Gefunden: %1</translation>
    </message>
</context>
<context>
    <name>tarnvik::ui::CompareCommand</name>
    <message>
        <source>Compare &amp;With...</source>
        <translation>&amp;Vergleichen mit...</translation>
    </message>
    <message>
        <source>Only &amp;Changes</source>
        <translation>Nur &amp;Änderungen</translation>
    </message>
    <message>
        <source>Cannot compare %1.
Its directory ends early: only %2 of %3 records could be read.</source>
        <translation>%1 kann nicht verglichen werden.
Sein Verzeichnis endet zu früh: Nur %2 von %3 Einträgen konnten gelesen werden.</translation>
    </message>
    <message>
        <source>Comparing with %1...</source>
        <translation>Vergleich mit %1...</translation>
    </message>
    <message>
        <source>Cannot compare with %1.
%2</source>
        <translation>Vergleich mit %1 nicht möglich.
%2</translation>
    </message>
</context>
<context>
    <name>tarnvik::ui::EntryExport</name>
    <message>
        <source>Save to folder</source>
        <translation>In Ordner speichern</translation>
    </message>
    <message>
        <source>Extract to folder</source>
        <translation>In Ordner entpacken</translation>
    </message>
</context>
<context>
    <name>tarnvik::ui::EntryFind</name>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Part of a name, or a pattern with * and ?</source>
        <translation>Teil eines Namens oder ein Muster mit * und ?</translation>
    </message>
</context>
<context>
    <name>tarnvik::ui::EntryListModel</name>
    <message>
        <source>replaced</source>
        <translation>ersetzt</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>Offset</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Pfad</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Änderung</translation>
    </message>
</context>
<context>
    <name>tarnvik::ui::EntryMenus</name>
    <message>
        <source>&amp;Open</source>
        <translation>Ö&amp;ffnen</translation>
    </message>
    <message>
        <source>&amp;Extract...</source>
        <translation>&amp;Entpacken...</translation>
    </message>
    <message>
        <source>Copy &amp;Path</source>
        <translation>Pfad &amp;kopieren</translation>
    </message>
    <message>
        <source>Expand &amp;All</source>
        <translation>Alle &amp;aufklappen</translation>
    </message>
    <message>
        <source>Rep&amp;lace...</source>
        <translation>Erse&amp;tzen...</translation>
    </message>
    <message>
        <source>P&amp;roperties...</source>
        <translation>Ei&amp;genschaften...</translation>
    </message>
</context>
<context>
    <name>tarnvik::ui::EntryTreeModel</name>
    <message>
        <source>replaced</source>
        <translation>ersetzt</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
</context>
<context>
    <name>tarnvik::ui::FolderReplacementDialog</name>
    <message>
        <source>%1 - Replace from Folder</source>
        <translation>%1 - Aus Ordner ersetzen</translation>
    </message>
    <message>
        <source>Entries to &amp;replace (%1):</source>
        <translation>Zu &amp;ersetzende Einträge (%1):</translation>
    </message>
    <message>
        <source>The &amp;same, left alone (%1):</source>
        <translation>&amp;Gleich, bleiben unverändert (%1):</translation>
    </message>
    <message>
        <source>Files with &amp;no entry, not added (%1):</source>
        <translation>Dateien &amp;ohne Eintrag, nicht hinzugefügt (%1):</translation>
    </message>
    <message>
        <source>1 entry has no file in the folder and stays as it is.</source>
        <translation>1 Eintrag hat keine Datei im Ordner und bleibt unverändert.</translation>
    </message>
    <message>
        <source>%1 entries have no file in the folder and stay as they are.</source>
        <translation>%1 Einträge haben keine Datei im Ordner und bleiben unverändert.</translation>
    </message>
    <message>
        <source>&amp;In place, keeping the old archive as %1</source>
        <translation>&amp;Direkt ersetzen, das alte Archiv bleibt als %1 erhalten</translation>
    </message>
    <message>
        <source>Into a &amp;copy, chosen next</source>
        <translation>In eine &amp;Kopie, als Nächstes zu wählen</translation>
    </message>
    <message>
        <source>Re&amp;place</source>
        <translation>E&amp;rsetzen</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>&amp;Alle auswählen</translation>
    </message>
    <message>
        <source>Select N&amp;one</source>
        <translation>Kei&amp;ne auswählen</translation>
    </message>
</context>
<context>
    <name>tarnvik::ui::PropertiesDialog</name>
    <message>
        <source>The entry runs past the end of the archive, so it has no hash.</source>
        <translation>Der Eintrag reicht über das Ende des Archivs hinaus und hat daher keinen Hash.</translation>
    </message>
    <message>
        <source>Properties - %1</source>
        <translation>Eigenschaften - %1</translation>
    </message>
    <message>
        <source>SHA-256</source>
        <translation>SHA-256</translation>
    </message>
    <message>
        <source>&amp;Path:</source>
        <translation>&amp;Pfad:</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Pfad</translation>
    </message>
    <message>
        <source>&amp;Size:</source>
        <translation>&amp;Größe:</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>&amp;Offset:</source>
        <translation>&amp;Offset:</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>Offset</translation>
    </message>
    <message>
        <source>SHA-&amp;256:</source>
        <translation>SHA-&amp;256:</translation>
    </message>
    <message>
        <source>&amp;Compute SHA-256</source>
        <translation>SHA-256 &amp;berechnen</translation>
    </message>
    <message>
        <source>SHA-256 progress</source>
        <translation>SHA-256-Fortschritt</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Cancelled.</source>
        <translation>Abgebrochen.</translation>
    </message>
    <message>
        <source>SHA-256 &amp;here:</source>
        <translation>SHA-256 &amp;hier:</translation>
    </message>
    <message>
        <source>SHA-256 here</source>
        <translation>SHA-256 hier</translation>
    </message>
    <message>
        <source>SHA-256 in %1:</source>
        <translation>SHA-256 in %1:</translation>
    </message>
    <message>
        <source>SHA-256 in the other archive</source>
        <translation>SHA-256 im anderen Archiv</translation>
    </message>
</context>
<context>
    <name>tarnvik::ui::QtDialogProvider</name>
    <message>
        <source>%1 has changed on disk since it was opened; nothing was read.</source>
        <translation>%1 wurde seit dem Öffnen auf dem Datenträger geändert; es wurde nichts gelesen.</translation>
    </message>
    <message>
        <source>&amp;Reload</source>
        <translation>&amp;Neu laden</translation>
    </message>
    <message>
        <source>Saved %1 of %2 files, %3 of %4 bytes</source>
        <translation>%1 von %2 Dateien gespeichert, %3 von %4 Byte</translation>
    </message>
    <message>
        <source>Writing %1...</source>
        <translation>%1 wird geschrieben...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 existiert bereits.
Möchten Sie die Datei ersetzen?</translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation>&amp;Ersetzen</translation>
    </message>
    <message>
        <source>Replace &amp;All</source>
        <translation>&amp;Alle ersetzen</translation>
    </message>
    <message>
        <source>&amp;Skip</source>
        <translation>&amp;Überspringen</translation>
    </message>
    <message>
        <source>S&amp;kip All</source>
        <translation>Alle übers&amp;pringen</translation>
    </message>
    <message>
        <source>Replace %1 with</source>
        <translation>%1 ersetzen durch</translation>
    </message>
    <message>
        <source>Compare %1 with</source>
        <translation>%1 vergleichen mit</translation>
    </message>
</context>
<context>
    <name>tarnvik::ui::ReplaceCommand</name>
    <message>
        <source>Cannot replace %1 in %2.
%3
The archive is as it was.</source>
        <translation>%1 in %2 kann nicht ersetzt werden.
%3
Das Archiv ist unverändert.</translation>
    </message>
</context>
<context>
    <name>tarnvik::ui::ReplaceDialog</name>
    <message>
        <source>In &amp;place, keeping a backup at %1</source>
        <translation>&amp;Direkt ersetzen, mit einer Sicherung unter %1</translation>
    </message>
    <message>
        <source>Into a &amp;copy (choose where next)</source>
        <translation>In eine &amp;Kopie (Ziel als Nächstes wählen)</translation>
    </message>
    <message>
        <source>Replace %1 in %2 with %3?</source>
        <translation>%1 in %2 durch %3 ersetzen?</translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation>&amp;Ersetzen</translation>
    </message>
</context>
<context>
    <name>tarnvik::ui::ReplaceFromFolder</name>
    <message>
        <source>%1  (size %2 -&gt; %3)</source>
        <translation>%1  (Größe %2 -&gt; %3)</translation>
    </message>
    <message>
        <source>Replace from &amp;Folder...</source>
        <translation>Aus &amp;Ordner ersetzen...</translation>
    </message>
    <message>
        <source>Replace from folder</source>
        <translation>Aus Ordner ersetzen</translation>
    </message>
    <message>
        <source>The directory of the archive ends early: only %1 of %2 records could be read, and nothing is replaced in it</source>
        <translation>Das Verzeichnis des Archivs endet zu früh: Nur %1 von %2 Einträgen konnten gelesen werden, und darin wird nichts ersetzt</translation>
    </message>
    <message>
        <source>Comparing the folder with the archive...</source>
        <translation>Ordner wird mit dem Archiv verglichen...</translation>
    </message>
    <message>
        <source>%1 is the archive itself; choose In place to replace it</source>
        <translation>%1 ist das Archiv selbst; wählen Sie „Direkt ersetzen“, um es zu ersetzen</translation>
    </message>
    <message>
        <source>Writing the archive...</source>
        <translation>Archiv wird geschrieben...</translation>
    </message>
    <message>
        <source>1 entry replaced in %1:</source>
        <translation>1 Eintrag ersetzt in %1:</translation>
    </message>
    <message>
        <source>%1 entries replaced in %2:</source>
        <translation>%1 Einträge ersetzt in %2:</translation>
    </message>
    <message>
        <source>... and %1 more</source>
        <translation>... und %1 weitere</translation>
    </message>
    <message>
        <source>The old archive is kept as %1.</source>
        <translation>Das alte Archiv bleibt als %1 erhalten.</translation>
    </message>
</context>
<context>
    <name>tarnvik::ui::TFormMain</name>
    <message>
        <source>Bundle file (Bundle.00?)</source>
        <translation>Bundle-Datei (Bundle.00?)</translation>
    </message>
    <message>
        <source>Data file (*.dat)</source>
        <translation>Data-Datei (*.dat)</translation>
    </message>
    <message>
        <source>Any file (*.*)</source>
        <translation>Alle Dateien (*.*)</translation>
    </message>
    <message>
        <source>%1 logo</source>
        <translation>Logo von %1</translation>
    </message>
    <message>
        <source>Click or press a key to show the archive.</source>
        <translation>Klicken Sie oder drücken Sie eine Taste, um das Archiv zu zeigen.</translation>
    </message>
    <message>
        <source>No web browser could be started to show the home page.
Its address is %1</source>
        <translation>Es konnte kein Webbrowser gestartet werden, um die Homepage zu zeigen.
Ihre Adresse ist %1</translation>
    </message>
    <message>
        <source>The directory of %1 ends early: only %2 of %3 records could be read.</source>
        <translation>Das Verzeichnis von %1 endet zu früh: Nur %2 von %3 Einträgen konnten gelesen werden.</translation>
    </message>
</context>
<context>
    <name>tarnvik::ui::preview::HexView</name>
    <message>
        <source>Hex</source>
        <translation>Hex</translation>
    </message>
    <message>
        <source>(empty)</source>
        <translation>(leer)</translation>
    </message>
</context>
<context>
    <name>tarnvik::ui::preview::PicturePreview</name>
    <message>
        <source>Fit to &amp;pane</source>
        <translation>A&amp;n Bereich anpassen</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>%1 x %2</source>
        <translation>%1 x %2</translation>
    </message>
</context>
<context>
    <name>tarnvik::ui::preview::PreviewPane</name>
    <message>
        <source>%1 has changed on disk since it was opened; nothing was read. File &gt; Reload reads it again.</source>
        <translation>%1 wurde seit dem Öffnen auf dem Datenträger geändert; es wurde nichts gelesen. Datei &gt; Neu laden liest es erneut.</translation>
    </message>
    <message>
        <source>1 byte</source>
        <translation>1 Byte</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 Byte</translation>
    </message>
    <message>
        <source>, the first %1 shown</source>
        <translation>, die ersten %1 angezeigt</translation>
    </message>
    <message>
        <source> (the preview reads the first %1)</source>
        <translation> (die Vorschau liest die ersten %1)</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Hex</source>
        <translation>Hex</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Ton</translation>
    </message>
    <message>
        <source>Raw picture</source>
        <translation>Rohbild</translation>
    </message>
    <message>
        <source>Show as</source>
        <translation>Anzeigen als</translation>
    </message>
    <message>
        <source>Preview information</source>
        <translation>Vorschauinformationen</translation>
    </message>
    <message>
        <source>The sound cannot be played: %1</source>
        <translation>Der Ton kann nicht abgespielt werden: %1</translation>
    </message>
    <message>
        <source>Nothing selected</source>
        <translation>Nichts ausgewählt</translation>
    </message>
    <message>
        <source>%1: %2 element(s)</source>
        <translation>%1: %2 Element(e)</translation>
    </message>
    <message>
        <source>Hex: %1</source>
        <translation>Hex: %1</translation>
    </message>
    <message>
        <source>Text: %1</source>
        <translation>Text: %1</translation>
    </message>
    <message>
        <source>Decoding the picture...</source>
        <translation>Bild wird dekodiert...</translation>
    </message>
    <message>
        <source>The picture cannot be decoded: %1</source>
        <translation>Das Bild kann nicht dekodiert werden: %1</translation>
    </message>
    <message>
        <source>Picture (%1): %2 x %3, %4 bits</source>
        <translation>Bild (%1): %2 x %3, %4 Bit</translation>
    </message>
    <message>
        <source>The sound cannot be played: not a sound format</source>
        <translation>Der Ton kann nicht abgespielt werden: kein Tonformat</translation>
    </message>
    <message>
        <source>Sound (WAV): %1, %2 Hz, %3 bits, %4 channel(s)</source>
        <translation>Ton (WAV): %1, %2 Hz, %3 Bit, %4 Kanal/Kanäle</translation>
    </message>
    <message>
        <source>Raw picture: %1</source>
        <translation>Rohbild: %1</translation>
    </message>
</context>
<context>
    <name>tarnvik::ui::preview::RawPicturePreview</name>
    <message>
        <source>&amp;6-bit VGA</source>
        <translation>&amp;6-Bit-VGA</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>Offset</translation>
    </message>
    <message>
        <source>8-bit indexed</source>
        <translation>8 Bit indiziert</translation>
    </message>
    <message>
        <source>16-bit 565</source>
        <translation>16 Bit 565</translation>
    </message>
    <message>
        <source>16-bit 555</source>
        <translation>16 Bit 555</translation>
    </message>
    <message>
        <source>24-bit BGR</source>
        <translation>24 Bit BGR</translation>
    </message>
    <message>
        <source>32-bit BGRA</source>
        <translation>32 Bit BGRA</translation>
    </message>
    <message>
        <source>Pixel format</source>
        <translation>Pixelformat</translation>
    </message>
    <message>
        <source>Palette</source>
        <translation>Palette</translation>
    </message>
    <message>
        <source>Raw picture size</source>
        <translation>Rohbildgröße</translation>
    </message>
    <message>
        <source>&amp;Width:</source>
        <translation>B&amp;reite:</translation>
    </message>
    <message>
        <source>Off&amp;set:</source>
        <translation>&amp;Offset:</translation>
    </message>
    <message>
        <source>F&amp;ormat:</source>
        <translation>&amp;Format:</translation>
    </message>
    <message>
        <source>P&amp;alette:</source>
        <translation>&amp;Palette:</translation>
    </message>
    <message>
        <source>Grey</source>
        <translation>Graustufen</translation>
    </message>
    <message>
        <source>Too few bytes for one row of this width</source>
        <translation>Zu wenige Bytes für eine Zeile dieser Breite</translation>
    </message>
    <message>
        <source>%1 x %2 pixels</source>
        <translation>%1 x %2 Pixel</translation>
    </message>
</context>
<context>
    <name>tarnvik::ui::preview::SoundPlayer</name>
    <message>
        <source>only WAV sounds can be played on Windows</source>
        <translation>unter Windows können nur WAV-Töne abgespielt werden</translation>
    </message>
    <message>
        <source>Windows cannot play it (no sound device, or an encoding Windows does not know)</source>
        <translation>Windows kann ihn nicht abspielen (kein Audiogerät oder eine Kodierung, die Windows nicht kennt)</translation>
    </message>
</context>
<context>
    <name>tarnvik::ui::preview::SoundPreview</name>
    <message>
        <source>&amp;Play</source>
        <translation>Ab&amp;spielen</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>St&amp;opp</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Länge</translation>
    </message>
    <message>
        <source>Sound state</source>
        <translation>Tonstatus</translation>
    </message>
    <message>
        <source>Cannot play: %1</source>
        <translation>Abspielen nicht möglich: %1</translation>
    </message>
    <message>
        <source>Playing</source>
        <translation>Wird abgespielt</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Gestoppt</translation>
    </message>
    <message>
        <source>Length: %1</source>
        <translation>Länge: %1</translation>
    </message>
</context>
</TS>
