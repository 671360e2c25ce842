; The installer's own texts in each of its languages; NSIS's Modern UI brings
; the rest. Component names are short enough for the components list, where
; a longer one would be cut off, and their descriptions for the box beside
; it, about nine lines of 25 characters, where a longer word is cut.

LangString WelcomeText ${LANG_ENGLISH} "This will install $(^NameDA), which shows the archives of the game Rogue Squadron and copies files out of them, for your user account alone: it needs no administrator rights.$\r$\n$\r$\n$(^ClickNext)"
LangString WelcomeText ${LANG_GERMAN} "Dieser Assistent installiert $(^NameDA), das die Archive des Spiels Rogue Squadron zeigt und Dateien aus ihnen kopiert, nur für Ihr Benutzerkonto: Administratorrechte sind nicht nötig.$\r$\n$\r$\n$(^ClickNext)"
LangString WelcomeText ${LANG_FRENCH} "Vous allez installer $(^NameDA), qui affiche les archives du jeu Rogue Squadron et en copie les fichiers, pour votre seul compte utilisateur : aucun droit d'administrateur n'est nécessaire.$\r$\n$\r$\n$(^ClickNext)"

LangString LicenceNote ${LANG_ENGLISH} "Tarnvik is free software under this licence, which asks for no agreement to install or use it. $(^ClickNext)"
LangString LicenceNote ${LANG_GERMAN} "Tarnvik ist freie Software unter dieser Lizenz, die für Installation und Nutzung keine Zustimmung verlangt. $(^ClickNext)"
LangString LicenceNote ${LANG_FRENCH} "Tarnvik est un logiciel libre sous cette licence, qui ne demande aucun accord pour l'installer ou l'utiliser. $(^ClickNext)"

LangString ProgramDescription ${LANG_ENGLISH} "The window and the command-line tool, with a Start menu entry. Explorer offers Tarnvik in $\"Open with$\" for the archives."
LangString ProgramDescription ${LANG_GERMAN} "Das Fenster und das Programm für die Befehlszeile, mit einem Eintrag im Startmenü. Der Explorer bietet Tarnvik für die Archive unter „Öffnen mit“ an."
LangString ProgramDescription ${LANG_FRENCH} "La fenêtre et l'outil en ligne de commande, avec une entrée du menu Démarrer. L'Explorateur propose Tarnvik dans « Ouvrir avec » pour les archives."

LangString ClaimName ${LANG_ENGLISH} "Open on double-click"
LangString ClaimName ${LANG_GERMAN} "Per Doppelklick öffnen"
LangString ClaimName ${LANG_FRENCH} "Ouvrir d'un double-clic"
LangString ClaimDescription ${LANG_ENGLISH} "Tarnvik opens .dat and .000-.009 files on a double-click. Other programs use .dat too; uninstalling gives the files back to them."
LangString ClaimDescription ${LANG_GERMAN} "Tarnvik öffnet .dat- und .000-.009-Dateien per Doppelklick. Auch andere Programme nutzen .dat; die Deinstallation gibt ihnen die Dateien zurück."
LangString ClaimDescription ${LANG_FRENCH} "Tarnvik ouvre les fichiers .dat et .000 à .009 d'un double-clic. D'autres programmes utilisent aussi .dat ; la désinstallation les leur rend."
