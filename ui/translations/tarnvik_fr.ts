<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>BackgroundWork</name>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>CompareCommand</name>
    <message>
        <source>%1 file(s) of %2 cannot be read, %3 the first: %4</source>
        <translation>%1 fichier(s) de %2 ne peuvent pas être lus, %3 le premier&#xa0;: %4</translation>
    </message>
    <message>
        <source>The directory of %1 ends early: only %2 of %3 records could be read</source>
        <translation>Le répertoire de %1 s’arrête trop tôt&#xa0;: seuls %2 enregistrements sur %3 ont pu être lus</translation>
    </message>
    <message>
        <source>this archive</source>
        <translation>cette archive</translation>
    </message>
    <message>
        <source>No changes from %1</source>
        <translation>Aucune différence avec %1</translation>
    </message>
    <message>
        <source>Changed: %1, only in this archive: %2, only in the other: %3, moved: %4</source>
        <translation>Modifiés&#xa0;: %1, seulement dans cette archive&#xa0;: %2, seulement dans l’autre&#xa0;: %3, déplacés&#xa0;: %4</translation>
    </message>
    <message>
        <source>Compared with %1</source>
        <translation>Comparaison avec %1</translation>
    </message>
    <message>
        <source>The other file is read as an archive of the same kind as the one open.</source>
        <translation>L’autre fichier est lu comme une archive du même type que celle qui est ouverte.</translation>
    </message>
</context>
<context>
    <name>ComparedEntries</name>
    <message>
        <source>changed</source>
        <translation>modifié</translation>
    </message>
    <message>
        <source>only in this archive</source>
        <translation>seulement dans cette archive</translation>
    </message>
    <message>
        <source>only in the other archive</source>
        <translation>seulement dans l’autre archive</translation>
    </message>
    <message>
        <source>moved</source>
        <translation>déplacé</translation>
    </message>
    <message>
        <source>moved to %1</source>
        <translation>déplacé vers %1</translation>
    </message>
    <message>
        <source>holds changes</source>
        <translation>contient des modifications</translation>
    </message>
</context>
<context>
    <name>DraggedFiles</name>
    <message>
        <source>Cannot create file %1.
%2</source>
        <translation>Impossible de créer le fichier %1.
%2</translation>
    </message>
</context>
<context>
    <name>EntryViews</name>
    <message>
        <source>Archive tree</source>
        <translation>Arborescence de l’archive</translation>
    </message>
    <message>
        <source>Entries</source>
        <translation>Entrées</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>État</translation>
    </message>
</context>
<context>
    <name>ExtractionReport</name>
    <message>
        <source>Stream read error</source>
        <translation>Erreur de lecture</translation>
    </message>
    <message>
        <source>Stream write error</source>
        <translation>Erreur d’écriture</translation>
    </message>
    <message>
        <source>Cannot create file %1</source>
        <translation>Impossible de créer le fichier %1</translation>
    </message>
    <message>
        <source>The entry runs past the end of the archive</source>
        <translation>L’entrée dépasse la fin de l’archive</translation>
    </message>
    <message>
        <source>Unknown reason</source>
        <translation>Raison inconnue</translation>
    </message>
    <message>
        <source>1 file</source>
        <translation>1 fichier</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 fichiers</translation>
    </message>
    <message>
        <source>... and %1 more</source>
        <translation>... et %1 de plus</translation>
    </message>
    <message>
        <source>%1 as %2</source>
        <translation>%1 sous %2</translation>
    </message>
    <message>
        <source>%1.
%2: %3.</source>
        <translation>%1.
%2&#xa0;: %3.</translation>
    </message>
    <message>
        <source>%1 of %2 written.</source>
        <translation>%1 sur %2 écrits.</translation>
    </message>
    <message>
        <source>Extracted to %1:</source>
        <translation>Extrait dans %1&#xa0;:</translation>
    </message>
    <message>
        <source>%1 written, %2 renamed, %3 skipped, %4 failed.</source>
        <translation>Écrits&#xa0;: %1, renommés&#xa0;: %2, ignorés&#xa0;: %3, en échec&#xa0;: %4.</translation>
    </message>
    <message>
        <source>Cancelled: the rest was not extracted.</source>
        <translation>Annulé&#xa0;: le reste n’a pas été extrait.</translation>
    </message>
    <message>
        <source>Renamed:</source>
        <translation>Renommés&#xa0;:</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1&#xa0;: %2</translation>
    </message>
    <message>
        <source>Not written:</source>
        <translation>Non écrits&#xa0;:</translation>
    </message>
</context>
<context>
    <name>KindAdvice</name>
    <message>
        <source>Cannot tell the kind of archive %1 is from its name.
The window opens BUNDLE.000, BUNDLE.001 and so on as Bundle archives and files ending in .dat as Data files. File &gt; Open... reads any file with the filter you choose</source>
        <translation>Impossible de déterminer d’après son nom quel type d’archive est %1.
La fenêtre ouvre BUNDLE.000, BUNDLE.001, etc. comme archives Bundle et les fichiers se terminant par .dat comme fichiers Data. Fichier &gt; Ouvrir... lit n’importe quel fichier avec le filtre choisi</translation>
    </message>
</context>
<context>
    <name>LogoTagline</name>
    <message>
        <source>archive browser %1</source>
        <translation>navigateur d’archives %1</translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <source>Re&amp;load</source>
        <translation>Rec&amp;harger</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Ouvrir...</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Enregistrer &amp;sous...</translation>
    </message>
    <message>
        <source>&amp;Extract...</source>
        <translation>E&amp;xtraire...</translation>
    </message>
    <message>
        <source>&amp;Replace...</source>
        <translation>&amp;Remplacer...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>É&amp;dition</translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation>&amp;Rechercher...</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Affichage</translation>
    </message>
    <message>
        <source>&amp;List</source>
        <translation>&amp;Liste</translation>
    </message>
    <message>
        <source>&amp;Details</source>
        <translation>&amp;Détails</translation>
    </message>
    <message>
        <source>by &amp;Name</source>
        <translation>par &amp;nom</translation>
    </message>
    <message>
        <source>by &amp;Size</source>
        <translation>par &amp;taille</translation>
    </message>
    <message>
        <source>by &amp;Offset</source>
        <translation>par déc&amp;alage</translation>
    </message>
    <message>
        <source>&amp;Preview</source>
        <translation>Ape&amp;rçu</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;ide</translation>
    </message>
    <message>
        <source>Home &amp;Page</source>
        <translation>Page d’&amp;accueil</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>À &amp;propos...</translation>
    </message>
</context>
<context>
    <name>PreviewContent</name>
    <message>
        <source>no memory for a picture of %1 x %2</source>
        <translation>pas assez de mémoire pour une image de %1 x %2</translation>
    </message>
    <message>
        <source>not a PCX picture</source>
        <translation>ce n’est pas une image PCX</translation>
    </message>
    <message>
        <source>PCX with %1 bits in %2 planes is not supported</source>
        <translation>un PCX à %1 bits sur %2 plans n’est pas pris en charge</translation>
    </message>
    <message>
        <source>the PCX header&apos;s size is not possible</source>
        <translation>la taille indiquée dans l’en-tête PCX est impossible</translation>
    </message>
    <message>
        <source>the PCX header claims %1 bytes of pixels, more than the %2 a preview decodes</source>
        <translation>l’en-tête PCX annonce %1 octets de pixels, plus que les %2 qu’un aperçu décode</translation>
    </message>
    <message>
        <source>the PCX header claims %1 bytes of pixels, more than its %2 bytes of data can hold</source>
        <translation>l’en-tête PCX annonce %1 octets de pixels, plus que ses %2 octets de données ne peuvent contenir</translation>
    </message>
    <message>
        <source>the PCX picture&apos;s data ends early</source>
        <translation>les données de l’image PCX s’arrêtent trop tôt</translation>
    </message>
    <message>
        <source>the %1 picture&apos;s data ends early</source>
        <translation>les données de l’image %1 s’arrêtent trop tôt</translation>
    </message>
    <message>
        <source>the picture&apos;s format is not known</source>
        <translation>le format de l’image est inconnu</translation>
    </message>
    <message>
        <source>not a RIFF WAVE file</source>
        <translation>ce n’est pas un fichier RIFF WAVE</translation>
    </message>
    <message>
        <source>the format chunk is too short</source>
        <translation>le bloc de format est trop court</translation>
    </message>
    <message>
        <source>the format chunk gives no sample rate or channels</source>
        <translation>le bloc de format n’indique ni fréquence d’échantillonnage ni canaux</translation>
    </message>
    <message>
        <source>the data chunk comes before the format chunk</source>
        <translation>le bloc de données précède le bloc de format</translation>
    </message>
    <message>
        <source>no data chunk</source>
        <translation>aucun bloc de données</translation>
    </message>
    <message>
        <source>no format chunk</source>
        <translation>aucun bloc de format</translation>
    </message>
    <message>
        <source>not a TGA picture</source>
        <translation>ce n’est pas une image TGA</translation>
    </message>
    <message>
        <source>the TGA picture&apos;s data ends early</source>
        <translation>les données de l’image TGA s’arrêtent trop tôt</translation>
    </message>
    <message>
        <source>the TGA header&apos;s size is not possible</source>
        <translation>la taille indiquée dans l’en-tête TGA est impossible</translation>
    </message>
    <message>
        <source>the %1 picture of %2 x %3 pixels takes %4 bytes, more than the %5 a preview decodes</source>
        <translation>l’image %1 de %2 x %3 pixels occupe %4 octets, plus que les %5 qu’un aperçu décode</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>ReplaceWrite</name>
    <message>
        <source>The directory of %1 ends early: only %2 of %3 records could be read</source>
        <translation>Le répertoire de %1 s’arrête trop tôt&#xa0;: seuls %2 enregistrements sur %3 ont pu être lus</translation>
    </message>
    <message>
        <source>%1 has changed on the disk since it was opened; open it again</source>
        <translation>%1 a changé sur le disque depuis son ouverture&#xa0;; ouvrez-le à nouveau</translation>
    </message>
    <message>
        <source>%1 is read-only; write the new archive into a copy instead</source>
        <translation>%1 est en lecture seule&#xa0;; écrivez plutôt la nouvelle archive dans une copie</translation>
    </message>
    <message>
        <source>%1 is the archive itself; write it in place instead</source>
        <translation>%1 est l’archive elle-même&#xa0;; remplacez-la plutôt sur place</translation>
    </message>
</context>
<context>
    <name>StatusPanels</name>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Name: %1</source>
        <translation>Nom&#xa0;: %1</translation>
    </message>
    <message>
        <source>Size: %1</source>
        <translation>Taille&#xa0;: %1</translation>
    </message>
    <message>
        <source>Offset: %1</source>
        <translation>Décalage&#xa0;: %1</translation>
    </message>
    <message>
        <source>Element(s): %1</source>
        <translation>Éléments&#xa0;: %1</translation>
    </message>
    <message>
        <source>Found: %1</source>
        <translation>Trouvés&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>tarnvik::ui::CompareCommand</name>
    <message>
        <source>Compare &amp;With...</source>
        <translation>&amp;Comparer avec...</translation>
    </message>
    <message>
        <source>Only &amp;Changes</source>
        <translation>Seulement les &amp;modifications</translation>
    </message>
    <message>
        <source>Cannot compare %1.
Its directory ends early: only %2 of %3 records could be read.</source>
        <translation>Impossible de comparer %1.
Son répertoire s’arrête trop tôt&#xa0;: seuls %2 enregistrements sur %3 ont pu être lus.</translation>
    </message>
    <message>
        <source>Comparing with %1...</source>
        <translation>Comparaison avec %1...</translation>
    </message>
    <message>
        <source>Cannot compare with %1.
%2</source>
        <translation>Impossible de comparer avec %1.
%2</translation>
    </message>
</context>
<context>
    <name>tarnvik::ui::EntryExport</name>
    <message>
        <source>Save to folder</source>
        <translation>Enregistrer dans le dossier</translation>
    </message>
    <message>
        <source>Extract to folder</source>
        <translation>Extraire dans le dossier</translation>
    </message>
</context>
<context>
    <name>tarnvik::ui::EntryFind</name>
    <message>
        <source>Find</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>Part of a name, or a pattern with * and ?</source>
        <translation>Partie d’un nom, ou motif avec * et&#xa0;?</translation>
    </message>
</context>
<context>
    <name>tarnvik::ui::EntryListModel</name>
    <message>
        <source>replaced</source>
        <translation>remplacé</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>Décalage</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Chemin</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Modification</translation>
    </message>
</context>
<context>
    <name>tarnvik::ui::EntryMenus</name>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Ouvrir</translation>
    </message>
    <message>
        <source>&amp;Extract...</source>
        <translation>E&amp;xtraire...</translation>
    </message>
    <message>
        <source>Copy &amp;Path</source>
        <translation>Copier le &amp;chemin</translation>
    </message>
    <message>
        <source>Expand &amp;All</source>
        <translation>Tout &amp;déplier</translation>
    </message>
    <message>
        <source>Rep&amp;lace...</source>
        <translation>Rem&amp;placer...</translation>
    </message>
    <message>
        <source>P&amp;roperties...</source>
        <translation>P&amp;ropriétés...</translation>
    </message>
</context>
<context>
    <name>tarnvik::ui::EntryTreeModel</name>
    <message>
        <source>replaced</source>
        <translation>remplacé</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
</context>
<context>
    <name>tarnvik::ui::FolderReplacementDialog</name>
    <message>
        <source>%1 - Replace from Folder</source>
        <translation>%1 - Remplacer depuis un dossier</translation>
    </message>
    <message>
        <source>Entries to &amp;replace (%1):</source>
        <translation>Entrées à &amp;remplacer (%1)&#xa0;:</translation>
    </message>
    <message>
        <source>The &amp;same, left alone (%1):</source>
        <translation>&amp;Identiques, laissées telles quelles (%1)&#xa0;:</translation>
    </message>
    <message>
        <source>Files with &amp;no entry, not added (%1):</source>
        <translation>Fichiers &amp;sans entrée, non ajoutés (%1)&#xa0;:</translation>
    </message>
    <message>
        <source>1 entry has no file in the folder and stays as it is.</source>
        <translation>1 entrée n’a pas de fichier dans le dossier et reste telle quelle.</translation>
    </message>
    <message>
        <source>%1 entries have no file in the folder and stay as they are.</source>
        <translation>%1 entrées n’ont pas de fichier dans le dossier et restent telles quelles.</translation>
    </message>
    <message>
        <source>&amp;In place, keeping the old archive as %1</source>
        <translation>Sur &amp;place, en gardant l’ancienne archive sous %1</translation>
    </message>
    <message>
        <source>Into a &amp;copy, chosen next</source>
        <translation>Dans une &amp;copie, choisie ensuite</translation>
    </message>
    <message>
        <source>Re&amp;place</source>
        <translation>Remp&amp;lacer</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>&amp;Tout sélectionner</translation>
    </message>
    <message>
        <source>Select N&amp;one</source>
        <translation>&amp;Aucune</translation>
    </message>
</context>
<context>
    <name>tarnvik::ui::PropertiesDialog</name>
    <message>
        <source>The entry runs past the end of the archive, so it has no hash.</source>
        <translation>L’entrée dépasse la fin de l’archive et n’a donc pas d’empreinte.</translation>
    </message>
    <message>
        <source>Properties - %1</source>
        <translation>Propriétés - %1</translation>
    </message>
    <message>
        <source>SHA-256</source>
        <translation>SHA-256</translation>
    </message>
    <message>
        <source>&amp;Path:</source>
        <translation>C&amp;hemin&#xa0;:</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Chemin</translation>
    </message>
    <message>
        <source>&amp;Size:</source>
        <translation>&amp;Taille&#xa0;:</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>&amp;Offset:</source>
        <translation>&amp;Décalage&#xa0;:</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>Décalage</translation>
    </message>
    <message>
        <source>SHA-&amp;256:</source>
        <translation>SHA-&amp;256&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Compute SHA-256</source>
        <translation>&amp;Calculer le SHA-256</translation>
    </message>
    <message>
        <source>SHA-256 progress</source>
        <translation>Progression du SHA-256</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Cancelled.</source>
        <translation>Annulé.</translation>
    </message>
    <message>
        <source>SHA-256 &amp;here:</source>
        <translation>SHA-256 ic&amp;i&#xa0;:</translation>
    </message>
    <message>
        <source>SHA-256 here</source>
        <translation>SHA-256 ici</translation>
    </message>
    <message>
        <source>SHA-256 in %1:</source>
        <translation>SHA-256 dans %1&#xa0;:</translation>
    </message>
    <message>
        <source>SHA-256 in the other archive</source>
        <translation>SHA-256 dans l’autre archive</translation>
    </message>
</context>
<context>
    <name>tarnvik::ui::QtDialogProvider</name>
    <message>
        <source>%1 has changed on disk since it was opened; nothing was read.</source>
        <translation>%1 a été modifié sur le disque depuis son ouverture&#xa0;; rien n’a été lu.</translation>
    </message>
    <message>
        <source>&amp;Reload</source>
        <translation>&amp;Recharger</translation>
    </message>
    <message>
        <source>Saved %1 of %2 files, %3 of %4 bytes</source>
        <translation>%1 fichiers sur %2 enregistrés, %3 octets sur %4</translation>
    </message>
    <message>
        <source>Writing %1...</source>
        <translation>Écriture de %1...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 existe déjà.
Voulez-vous le remplacer&#xa0;?</translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation>&amp;Remplacer</translation>
    </message>
    <message>
        <source>Replace &amp;All</source>
        <translation>Remplacer &amp;tout</translation>
    </message>
    <message>
        <source>&amp;Skip</source>
        <translation>&amp;Ignorer</translation>
    </message>
    <message>
        <source>S&amp;kip All</source>
        <translation>I&amp;gnorer tout</translation>
    </message>
    <message>
        <source>Replace %1 with</source>
        <translation>Remplacer %1 par</translation>
    </message>
    <message>
        <source>Compare %1 with</source>
        <translation>Comparer %1 avec</translation>
    </message>
</context>
<context>
    <name>tarnvik::ui::ReplaceCommand</name>
    <message>
        <source>Cannot replace %1 in %2.
%3
The archive is as it was.</source>
        <translation>Impossible de remplacer %1 dans %2.
%3
L’archive est restée telle quelle.</translation>
    </message>
</context>
<context>
    <name>tarnvik::ui::ReplaceDialog</name>
    <message>
        <source>In &amp;place, keeping a backup at %1</source>
        <translation>Sur &amp;place, en gardant une sauvegarde sous %1</translation>
    </message>
    <message>
        <source>Into a &amp;copy (choose where next)</source>
        <translation>Dans une &amp;copie (emplacement choisi ensuite)</translation>
    </message>
    <message>
        <source>Replace %1 in %2 with %3?</source>
        <translation>Remplacer %1 dans %2 par %3&#xa0;?</translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation>&amp;Remplacer</translation>
    </message>
</context>
<context>
    <name>tarnvik::ui::ReplaceFromFolder</name>
    <message>
        <source>%1  (size %2 -&gt; %3)</source>
        <translation>%1  (taille %2 -&gt; %3)</translation>
    </message>
    <message>
        <source>Replace from &amp;Folder...</source>
        <translation>Remplacer depuis un &amp;dossier...</translation>
    </message>
    <message>
        <source>Replace from folder</source>
        <translation>Remplacer depuis un dossier</translation>
    </message>
    <message>
        <source>The directory of the archive ends early: only %1 of %2 records could be read, and nothing is replaced in it</source>
        <translation>Le répertoire de l’archive s’arrête trop tôt&#xa0;: seuls %1 enregistrements sur %2 ont pu être lus, et rien n’y est remplacé</translation>
    </message>
    <message>
        <source>Comparing the folder with the archive...</source>
        <translation>Comparaison du dossier avec l’archive...</translation>
    </message>
    <message>
        <source>%1 is the archive itself; choose In place to replace it</source>
        <translation>%1 est l’archive elle-même&#xa0;; choisissez « Sur place » pour la remplacer</translation>
    </message>
    <message>
        <source>Writing the archive...</source>
        <translation>Écriture de l’archive...</translation>
    </message>
    <message>
        <source>1 entry replaced in %1:</source>
        <translation>1 entrée remplacée dans %1&#xa0;:</translation>
    </message>
    <message>
        <source>%1 entries replaced in %2:</source>
        <translation>%1 entrées remplacées dans %2&#xa0;:</translation>
    </message>
    <message>
        <source>... and %1 more</source>
        <translation>... et %1 de plus</translation>
    </message>
    <message>
        <source>The old archive is kept as %1.</source>
        <translation>L’ancienne archive est gardée sous %1.</translation>
    </message>
</context>
<context>
    <name>tarnvik::ui::TFormMain</name>
    <message>
        <source>Bundle file (Bundle.00?)</source>
        <translation>Fichier Bundle (Bundle.00?)</translation>
    </message>
    <message>
        <source>Data file (*.dat)</source>
        <translation>Fichier Data (*.dat)</translation>
    </message>
    <message>
        <source>Any file (*.*)</source>
        <translation>Tous les fichiers (*.*)</translation>
    </message>
    <message>
        <source>%1 logo</source>
        <translation>Logo de %1</translation>
    </message>
    <message>
        <source>Click or press a key to show the archive.</source>
        <translation>Cliquez ou appuyez sur une touche pour afficher l’archive.</translation>
    </message>
    <message>
        <source>No web browser could be started to show the home page.
Its address is %1</source>
        <translation>Aucun navigateur web n’a pu être lancé pour afficher la page d’accueil.
Son adresse est %1</translation>
    </message>
    <message>
        <source>The directory of %1 ends early: only %2 of %3 records could be read.</source>
        <translation>Le répertoire de %1 s’arrête trop tôt&#xa0;: seuls %2 enregistrements sur %3 ont pu être lus.</translation>
    </message>
</context>
<context>
    <name>tarnvik::ui::preview::HexView</name>
    <message>
        <source>Hex</source>
        <translation>Hexa</translation>
    </message>
    <message>
        <source>(empty)</source>
        <translation>(vide)</translation>
    </message>
</context>
<context>
    <name>tarnvik::ui::preview::PicturePreview</name>
    <message>
        <source>Fit to &amp;pane</source>
        <translation>A&amp;juster au panneau</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Image</translation>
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
        <translation>%1 a été modifié sur le disque depuis son ouverture&#xa0;; rien n’a été lu. Fichier &gt; Recharger le relit.</translation>
    </message>
    <message>
        <source>1 byte</source>
        <translation>1 octet</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 octets</translation>
    </message>
    <message>
        <source>, the first %1 shown</source>
        <translation>, début affiché&#xa0;: %1</translation>
    </message>
    <message>
        <source> (the preview reads the first %1)</source>
        <translation> (l’aperçu ne lit que le début&#xa0;: %1)</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <source>Hex</source>
        <translation>Hexa</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texte</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Son</translation>
    </message>
    <message>
        <source>Raw picture</source>
        <translation>Image brute</translation>
    </message>
    <message>
        <source>Show as</source>
        <translation>Afficher comme</translation>
    </message>
    <message>
        <source>Preview information</source>
        <translation>Informations d’aperçu</translation>
    </message>
    <message>
        <source>The sound cannot be played: %1</source>
        <translation>Le son ne peut pas être lu&#xa0;: %1</translation>
    </message>
    <message>
        <source>Nothing selected</source>
        <translation>Aucune sélection</translation>
    </message>
    <message>
        <source>%1: %2 element(s)</source>
        <translation>%1&#xa0;: %2 élément(s)</translation>
    </message>
    <message>
        <source>Hex: %1</source>
        <translation>Hexa&#xa0;: %1</translation>
    </message>
    <message>
        <source>Text: %1</source>
        <translation>Texte&#xa0;: %1</translation>
    </message>
    <message>
        <source>Decoding the picture...</source>
        <translation>Décodage de l’image...</translation>
    </message>
    <message>
        <source>The picture cannot be decoded: %1</source>
        <translation>L’image ne peut pas être décodée&#xa0;: %1</translation>
    </message>
    <message>
        <source>Picture (%1): %2 x %3, %4 bits</source>
        <translation>Image (%1)&#xa0;: %2 x %3, %4 bits</translation>
    </message>
    <message>
        <source>The sound cannot be played: not a sound format</source>
        <translation>Le son ne peut pas être lu&#xa0;: ce n’est pas un format sonore</translation>
    </message>
    <message>
        <source>Sound (WAV): %1, %2 Hz, %3 bits, %4 channel(s)</source>
        <translation>Son (WAV)&#xa0;: %1, %2 Hz, %3 bits, %4 canal/canaux</translation>
    </message>
    <message>
        <source>Raw picture: %1</source>
        <translation>Image brute&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>tarnvik::ui::preview::RawPicturePreview</name>
    <message>
        <source>&amp;6-bit VGA</source>
        <translation>VGA &amp;6 bits</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Largeur</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>Décalage</translation>
    </message>
    <message>
        <source>8-bit indexed</source>
        <translation>8 bits indexé</translation>
    </message>
    <message>
        <source>16-bit 565</source>
        <translation>16 bits 565</translation>
    </message>
    <message>
        <source>16-bit 555</source>
        <translation>16 bits 555</translation>
    </message>
    <message>
        <source>24-bit BGR</source>
        <translation>24 bits BGR</translation>
    </message>
    <message>
        <source>32-bit BGRA</source>
        <translation>32 bits BGRA</translation>
    </message>
    <message>
        <source>Pixel format</source>
        <translation>Format des pixels</translation>
    </message>
    <message>
        <source>Palette</source>
        <translation>Palette</translation>
    </message>
    <message>
        <source>Raw picture size</source>
        <translation>Taille de l’image brute</translation>
    </message>
    <message>
        <source>&amp;Width:</source>
        <translation>&amp;Largeur&#xa0;:</translation>
    </message>
    <message>
        <source>Off&amp;set:</source>
        <translation>Dé&amp;calage&#xa0;:</translation>
    </message>
    <message>
        <source>F&amp;ormat:</source>
        <translation>F&amp;ormat&#xa0;:</translation>
    </message>
    <message>
        <source>P&amp;alette:</source>
        <translation>&amp;Palette&#xa0;:</translation>
    </message>
    <message>
        <source>Grey</source>
        <translation>Niveaux de gris</translation>
    </message>
    <message>
        <source>Too few bytes for one row of this width</source>
        <translation>Trop peu d’octets pour une ligne de cette largeur</translation>
    </message>
    <message>
        <source>%1 x %2 pixels</source>
        <translation>%1 x %2 pixels</translation>
    </message>
</context>
<context>
    <name>tarnvik::ui::preview::SoundPlayer</name>
    <message>
        <source>only WAV sounds can be played on Windows</source>
        <translation>seuls les sons WAV peuvent être lus sous Windows</translation>
    </message>
    <message>
        <source>Windows cannot play it (no sound device, or an encoding Windows does not know)</source>
        <translation>Windows ne peut pas le lire (aucun périphérique audio, ou un encodage que Windows ne connaît pas)</translation>
    </message>
</context>
<context>
    <name>tarnvik::ui::preview::SoundPreview</name>
    <message>
        <source>&amp;Play</source>
        <translation>&amp;Lire</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>A&amp;rrêter</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Durée</translation>
    </message>
    <message>
        <source>Sound state</source>
        <translation>État du son</translation>
    </message>
    <message>
        <source>Cannot play: %1</source>
        <translation>Lecture impossible&#xa0;: %1</translation>
    </message>
    <message>
        <source>Playing</source>
        <translation>Lecture en cours</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Arrêté</translation>
    </message>
    <message>
        <source>Length: %1</source>
        <translation>Durée&#xa0;: %1</translation>
    </message>
</context>
</TS>
