"""The built window in the user's language: started with a German or a French
locale, its menus, its list and status bar and Qt's own open dialog speak
it, and an archive opens through the translated dialog and filter. Shares
the desktop and helpers of test_window.py.
"""

import unittest

import test_window
from desktop import wait_until
from test_window import BUNDLE, Listing, WindowTest

sr = None

# What a person reads in each language.
LANGUAGES = [
    {
        "language": "German",
        "env": {"LANG": "de_DE.UTF-8", "LANGUAGE": "de_DE:de"},
        "menus": ["Datei", "Bearbeiten", "Ansicht", "Hilfe"],
        "open": "Öffnen...",
        "exit": "Beenden",
        "dialog_labels": ["Suchen in:", "Dateiname:", "Dateien des Typs:"],
        "file_name": "Dateiname:",
        "buttons": ["Öffnen", "Abbrechen"],
        "bundle_filter": "Bundle-Datei (Bundle.00?)",
        "entries": "Einträge",
        "headers": ["Name", "Größe", "Offset"],
        # The root, selected once the archive opens.
        "status": ["Name: BUNDLE.000", "Elemente: {count}", ""],
    },
    {
        "language": "French",
        "env": {"LANG": "fr_FR.UTF-8", "LANGUAGE": "fr_FR:fr"},
        "menus": ["Fichier", "Édition", "Affichage", "Aide"],
        "open": "Ouvrir...",
        "exit": "Quitter",
        "dialog_labels": ["Voir dans :", "Nom de fichier :", "Fichiers de type :"],
        "file_name": "Nom de fichier :",
        "buttons": ["Ouvrir", "Annuler"],
        "bundle_filter": "Fichier Bundle (Bundle.00?)",
        "entries": "Entrées",
        "headers": ["Nom", "Taille", "Décalage"],
        "status": ["Nom\u00a0: BUNDLE.000", "Éléments\u00a0: {count}", ""],
    },
]


def setUpModule():
    global sr
    test_window.setUpModule()
    sr = test_window.sr


def tearDownModule():
    test_window.tearDownModule()


class LanguageTest(WindowTest):
    def test_menus_the_open_dialog_and_the_list_speak_the_users_language(self):
        for words in LANGUAGES:
            with self.subTest(language=words["language"]):
                self.start_program(env=words["env"])
                bar = sr.find(self.window.frame, "menu bar")
                self.assertEqual([item.get_name() for item in sr.children(bar)], words["menus"])

                self.window.menu(words["menus"][0], words["open"])
                dialog = self.window.wait_top_level("dialog", "the open dialog")
                labels = [label.get_name() for label in sr.find_all(dialog, "label")]
                for label in words["dialog_labels"]:
                    self.assertIn(label, labels)
                buttons = [button.get_name() for button in sr.find_all(dialog, "push button")]
                for button in words["buttons"]:
                    self.assertIn(button, buttons)
                filters = [combo.get_name() for combo in sr.find_all(dialog, "combo box")]
                self.assertIn(words["bundle_filter"], filters)
                self.accept_file(dialog, BUNDLE, words["buttons"][0], label=words["file_name"])

                wait_until(lambda: self.window.title() == "Tarnvik 1.0 - BUNDLE.000", sr.TIMEOUT,
                           "the archive to open")
                entries = sr.find(self.window.frame, "table", words["entries"])
                self.assertEqual(list(sr.column_headers(entries)), words["headers"])
                count = len(Listing(BUNDLE, "bundle").children())
                status = [text.format(count=count) for text in words["status"]]
                wait_until(lambda: self.window.status_texts() == status, sr.TIMEOUT,
                           "the status bar to tell of the root")

                self.window.menu(words["menus"][0], words["exit"])
                self.assertEqual(self.process.wait(timeout=sr.TIMEOUT), 0, self.program_output())


if __name__ == "__main__":
    unittest.main()
