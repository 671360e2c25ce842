#include "DialogScript.h"
#include "EntryListModel.h"
#include "EntryText.h"
#include "EntryTreeModel.h"
#include "ErrorBox.h"
#include "FolderReplacementDialog.h"
#include "LogoTagline.h"
#include "QtDialogProvider.h"
#include "ReplaceDialog.h"
#include "Translations.h"
#include "UnitMain.h"
#include "WindowTestMain.h"
#include "fixture/TempDir.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QTranslator>
#include <QTreeView>
#include <QXmlStreamReader>
#include <set>
#include <vector>

namespace tarnvik::ui::test {

namespace {

const QString Examples = QStringLiteral(TARNVIK_EXAMPLES);

// One message of a .ts file: what the window says in English, and in the
// file's language once a translator has finished it.
struct Message {
    QString source;
    QString translation;
    bool finished = false;
};

std::vector<Message> readCatalogue(const QString& language) {
    QFile file(QStringLiteral(TARNVIK_TRANSLATIONS "/tarnvik_%1.ts").arg(language));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(file.fileName()));
    QXmlStreamReader xml(&file);
    std::vector<Message> messages;
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"source") {
            source = xml.readElementText();
        } else if (xml.name() == u"translation") {
            // "unfinished", "vanished" and "obsolete" are all not shown.
            const bool finished = xml.attributes().value(QLatin1String("type")).isEmpty();
            messages.push_back({source, xml.readElementText(), finished});
        }
    }
    if (xml.hasError())
        qFatal("%s: %s", qPrintable(file.fileName()), qPrintable(xml.errorString()));
    return messages;
}

// A source as what the window shows of it: each %1, %2... any text, and its
// accelerator marks there or not (a screen reader's name has none). A source
// that is only placeholders and punctuation ("%1: %2") would pass anything
// and stands for nothing.
QString literal(const QString& text) {
    return QRegularExpression::escape(text).replace(QLatin1String("&"), QLatin1String("&?"));
}

std::optional<QRegularExpression> shownAs(const QString& source) {
    static const QRegularExpression placeholder(QStringLiteral("%\\d"));
    QString pattern;
    QString words;
    qsizetype from = 0;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(source)) {
        const QString part = source.mid(from, match.capturedStart() - from);
        pattern += literal(part) + QStringLiteral(".*");
        words += part;
        from = match.capturedEnd();
    }
    pattern += literal(source.mid(from));
    words += source.mid(from);
    if (!words.contains(QRegularExpression(QStringLiteral("\\p{L}"))))
        return std::nullopt;
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                              QRegularExpression::DotMatchesEverythingOption);
}

struct Catalogue {
    struct Entry {
        Message message;
        QRegularExpression source;
        std::optional<QRegularExpression> translation;
    };

    explicit Catalogue(const QString& language) {
        for (Message& message : readCatalogue(language))
            if (auto source = shownAs(message.source)) {
                auto translation = shownAs(message.translation);
                entries.push_back({std::move(message), std::move(*source), std::move(translation)});
            }
    }

    // Whether the text is what a finished translation shows in English.
    bool translates(const QString& text) const {
        return std::any_of(entries.begin(), entries.end(), [&](const Entry& entry) {
            return entry.message.finished && entry.source.match(text).hasMatch();
        });
    }

    // Whether the text is English where the language has words of its own.
    bool isEnglishOnly(const QString& text) const {
        const auto matches = [&](const std::optional<QRegularExpression>& pattern) {
            return pattern && pattern->match(text).hasMatch();
        };
        return std::any_of(entries.begin(), entries.end(),
                           [&](const Entry& entry) {
                               return entry.message.source != entry.message.translation &&
                                      entry.source.match(text).hasMatch();
                           }) &&
               std::none_of(entries.begin(), entries.end(),
                            [&](const Entry& entry) { return matches(entry.translation); });
    }

    std::vector<Entry> entries;
};

bool isInside(const QWidget* widget, const QWidget* top, const QMetaObject& kind) {
    for (const QWidget* w = widget->parentWidget(); w && w != top->parentWidget();
         w = w->parentWidget())
        if (w->metaObject()->inherits(&kind))
            return true;
    return false;
}

bool isQtInternal(const QObject& object) {
    return object.objectName().startsWith(QLatin1String("qt_")) ||
           object.objectName().startsWith(QLatin1String("_q_"));
}

// What Qt shows of an action by itself when it has no tooltip: its text.
QString defaultToolTip(QString text) {
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    if (text.endsWith(QLatin1String("...")))
        text.chop(3);
    return text;
}

void addActionTexts(QStringList& texts, const QAction& action) {
    if (isQtInternal(action) || action.isSeparator())
        return;
    texts << action.text() << action.statusTip() << action.whatsThis();
    if (action.toolTip() != defaultToolTip(action.text()))
        texts << action.toolTip();
}

// A file dialog's title and filters as the dialog lists them, but for Qt's
// own.
void addFileDialogTexts(QStringList& texts, const QFileDialog& dialog) {
    const QStringList qtTitles{QCoreApplication::translate("QFileDialog", "Open"),
                               QCoreApplication::translate("QFileDialog", "Save As"),
                               QCoreApplication::translate("QFileDialog", "Find Directory")};
    if (!qtTitles.contains(dialog.windowTitle()))
        texts << dialog.windowTitle();
    const QStringList qtFilters{QCoreApplication::translate("QFileDialog", "All Files (*)"),
                                QCoreApplication::translate("QFileDialog", "Directories")};
    if (const auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
        for (int i = 0; i < types->count(); ++i)
            if (!qtFilters.contains(types->itemText(i)))
                texts << types->itemText(i);
}

// Every text of `top` and the widgets, actions and menus in it that a person
// reads or a screen reader says, shown or not (the preview's pages, the logo
// screen). Qt's own dialogs and buttons are Qt's to translate: of a file
// dialog only its title and filters are the window's.
QStringList textsOf(QWidget& top) {
    QStringList texts;
    QList<QWidget*> widgets = top.findChildren<QWidget*>();
    widgets.prepend(&top);
    for (QWidget* widget : widgets) {
        if (isQtInternal(*widget) || isInside(widget, &top, QFileDialog::staticMetaObject))
            continue;
        if (auto* dialog = qobject_cast<QFileDialog*>(widget)) {
            addFileDialogTexts(texts, *dialog);
            continue;
        }
        if (widget->isWindow())
            texts << widget->windowTitle();
        texts << widget->toolTip() << widget->statusTip() << widget->whatsThis()
              << widget->accessibleName();
        // The hex view tells a screen reader the bytes it shows.
        if (!widget->inherits("tarnvik::ui::preview::HexView"))
            texts << widget->accessibleDescription();
        if (auto* label = qobject_cast<QLabel*>(widget))
            texts << label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            auto* box = qobject_cast<QDialogButtonBox*>(button->parentWidget());
            if (!box || box->standardButton(button) == QDialogButtonBox::NoButton)
                texts << button->text();
        }
        if (auto* field = qobject_cast<QLineEdit*>(widget))
            texts << field->placeholderText();
        if (auto* combo = qobject_cast<QComboBox*>(widget))
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
        if (auto* menu = qobject_cast<QMenu*>(widget)) {
            texts << menu->title();
            for (const QAction* action : menu->actions())
                addActionTexts(texts, *action);
        }
        if (auto* view = qobject_cast<QAbstractItemView*>(widget); view && view->model())
            for (int column = 0; column < view->model()->columnCount(); ++column)
                texts << view->model()->headerData(column, Qt::Horizontal).toString();
    }
    if (const auto* form = qobject_cast<TFormMain*>(&top); form && form->logoScreenShown())
        texts << logoTagline();
    if (!qobject_cast<QFileDialog*>(&top))
        for (const QAction* action : top.findChildren<QAction*>())
            addActionTexts(texts, *action);
    texts.removeAll(QString());
    texts.removeDuplicates();
    return texts;
}

// The program's name and the archive's names: what the window shows of
// them is data, not its texts.
std::set<QString> namesIn(const TFormMain& form) {
    std::set<QString> names{applicationTitle(),
                            applicationTitle() + QStringLiteral(" - BUNDLE.000")};
    const EntryTree& tree = form.archive().tree();
    for (NodeId node = 0; node < tree.size(); ++node)
        names.insert(displayName(tree.text(node)));
    return names;
}

QWidget* previewPane(TFormMain& form) {
    return form.findChild<QWidget*>(QStringLiteral("PreviewPane"));
}

// The window as a person goes through it: the logo screen, the open dialog,
// an archive shown with its find field and each way of previewing its
// files, the menus of rows and nodes, Properties..., and the window's own
// dialogs and questions. Calls `look` with each window or dialog on the way
// and the main window.
void tourTheWindow(const std::function<void(QWidget&, const TFormMain&)>& lookWith) {
    QtDialogProvider dialogs;
    TFormMain form(dialogs);
    const auto look = [&](QWidget& window) { lookWith(window, form); };
    form.show();
    look(form);
    form.FormClick();

    DialogScript script;
    script.then([&](QWidget& dialog) {
        look(dialog);
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(Examples + QStringLiteral("/BUNDLE.000"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    form.miOpen1Click();
    QVERIFY(script.faults().isEmpty());
    QVERIFY(!form.archive().tree().empty());

    form.miFind1Click();
    form.miPreview1Click();
    QWidget* pane = previewPane(form);
    QVERIFY(pane);
    auto* showAs = pane->findChild<QComboBox*>();
    QVERIFY(showAs);
    for (const QStringList& path :
         {QStringList{}, QStringList{QStringLiteral("readme.txt")},
          QStringList{QStringLiteral("art"), QStringLiteral("ships"), QStringLiteral("xwing.bmp")},
          QStringList{QStringLiteral("art"), QStringLiteral("raw"),
                      QStringLiteral("nebula.raw")}}) {
        QModelIndex node = form.treeModel()->rootIndex();
        for (const QString& name : path)
            node = form.treeModel()
                       ->match(form.treeModel()->index(0, 0, node), Qt::DisplayRole, name, 1,
                               Qt::MatchExactly)
                       .value(0);
        QVERIFY2(node.isValid(), qPrintable(path.join(QLatin1Char('/'))));
        form.treeView()->selectionModel()->setCurrentIndex(node,
                                                           QItemSelectionModel::ClearAndSelect);
        look(form);
        // A folder has no ways of showing it: the box is disabled.
        for (int mode = 0; showAs->isEnabled() && mode < showAs->count(); ++mode) {
            emit showAs->activated(mode);
            QTRY_VERIFY(!pane->findChild<QLabel*>()->text().endsWith(QLatin1String("...")));
            look(form);
        }
        if (const std::unique_ptr<QMenu> menu = form.treeNodeMenu(node))
            look(*menu);
        if (const std::unique_ptr<QMenu> menu = form.listRowMenu(form.listModel()->index(0, 0)))
            look(*menu);
    }

    const QModelIndex file = form.treeView()->currentIndex();
    const std::unique_ptr<QMenu> menu = form.treeNodeMenu(file);
    for (QAction* action : menu->actions())
        if (action->text() ==
            QCoreApplication::translate("tarnvik::ui::EntryMenus", "P&roperties..."))
            action->trigger();
    auto* properties = form.findChild<QDialog*>(QStringLiteral("PropertiesDialog"));
    QVERIFY(properties);
    look(*properties);
    delete properties;

    ReplaceDialog replace({QStringLiteral("xwing.bmp"), QStringLiteral("/games/BUNDLE.000"),
                           QStringLiteral("/home/me/xwing.bmp"),
                           QStringLiteral("/games/BUNDLE.000.orig")},
                          &form);
    look(replace);
    FolderReplacementDialog fromFolder({{QStringLiteral("a")}, {QStringLiteral("b")}, {}, 2},
                                       QStringLiteral("/games/BUNDLE.000.orig"), &form);
    look(fromFolder);
    FolderReplacementDialog fromFolderOne({{}, {}, {QStringLiteral("c")}, 1},
                                          QStringLiteral("/games/BUNDLE.000.orig"), &form);
    look(fromFolderOne);

    DialogScript questions;
    const auto lookAndCancel = [&](QWidget& dialog) {
        look(dialog);
        QTest::keyClick(&dialog, Qt::Key_Escape);
    };
    questions.then(lookAndCancel).then(lookAndCancel).then(lookAndCancel).then(lookAndCancel);
    dialogs.askReplace(&form, QStringLiteral("/home/me/out/xwing.bmp"));
    form.miExtract1Click();
    // Files found in several folders are saved into a folder.
    form.miFind1Click();
    form.findField()->setText(QStringLiteral("."));
    form.reportView()->selectAll();
    form.miSaveAs1Click();
    dialogs.chooseReplacement(&form, QStringLiteral("xwing.bmp"));
    QVERIFY2(questions.faults().isEmpty(), qPrintable(questions.faults().join(QLatin1Char('\n'))));

    const std::unique_ptr<WriteProgress> writing =
        dialogs.beginWriting(&form, QStringLiteral("/games/BUNDLE.000"));
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("WritingProgress"))
            look(*window);
}

QStringList untranslatedTexts(const Catalogue& catalogue) {
    QStringList untranslated;
    tourTheWindow([&](QWidget& window, const TFormMain& form) {
        const std::set<QString> data = namesIn(form);
        for (const QString& text : textsOf(window))
            if (!data.contains(text) &&
                text.contains(QRegularExpression(QStringLiteral("\\p{L}"))) &&
                !catalogue.translates(text))
                untranslated << text;
    });
    untranslated.removeDuplicates();
    return untranslated;
}

// Each text on a line of its own: a failure's message is cut short.
void report(const QStringList& texts, const char* what) {
    for (const QString& text : texts)
        qWarning("%s: %s", what, qPrintable(text));
    QVERIFY2(texts.isEmpty(),
             qPrintable(QStringLiteral("%1 texts %2").arg(texts.size()).arg(QLatin1String(what))));
}

void removeTranslators() {
    for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

} // namespace

class TranslationTest : public QObject {
    Q_OBJECT

private slots:
    // A text added without tr(), or with tr() but left out of a .ts file or
    // not translated there, shows here in English.
    void everyTextShownIsTranslated_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("German") << QStringLiteral("de");
        QTest::newRow("French") << QStringLiteral("fr");
    }

    void everyTextShownIsTranslated() {
        QFETCH(QString, language);
        const QStringList untranslated = untranslatedTexts(Catalogue(language));
        report(untranslated, "not translated");
    }

    // The window's texts and Qt's own for the user's language: those built
    // into the window, and Qt's from its translations folder.
    void theUsersLanguageBringsQtsOwn_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("lookIn");
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany)
                                << QStringLiteral("Ö&ffnen") << QStringLiteral("Suchen in:");
        QTest::newRow("French") << QLocale(QLocale::French, QLocale::France)
                                << QStringLiteral("&Ouvrir") << QStringLiteral("Voir dans :");
        QTest::newRow("Spanish: Qt's own alone")
            << QLocale(QLocale::Spanish, QLocale::Spain) << QStringLiteral("&Open")
            << QStringLiteral("Ver en:");
    }

    void theUsersLanguageBringsQtsOwn() {
        QFETCH(QLocale, locale);
        QFETCH(QString, open);
        QFETCH(QString, lookIn);
        QLocale::setDefault(locale);
        installTranslations(*qApp);
        const QString ours = QCoreApplication::translate("tarnvik::ui::EntryMenus", "&Open");
        const QString qts = QCoreApplication::translate("QFileDialog", "Look in:");
        removeTranslators();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(ours, open);
        QCOMPARE(qts, lookIn);
    }

    // Where Qt has no lrelease, as a Windows Qt may lack it, the ZIP puts
    // the catalogues in a folder beside the program.
    void aCatalogueBesideTheProgramIsFound() {
        const QDir beside(QCoreApplication::applicationDirPath() + QStringLiteral("/translations"));
        QVERIFY(beside.mkpath(QStringLiteral(".")));
        const QString italian = beside.filePath(QStringLiteral("tarnvik_it.qm"));
        QFile::remove(italian);
        QVERIFY(QFile::copy(QStringLiteral(":/i18n/tarnvik_fr.qm"), italian));
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        installTranslations(*qApp);
        const QString ours = QCoreApplication::translate("tarnvik::ui::EntryMenus", "&Open");
        removeTranslators();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QFile::remove(italian);
        QDir().rmdir(beside.path());
        QCOMPARE(ours, QStringLiteral("&Ouvrir"));
    }

    // The logo's line below the name is drawn over the picture, in the
    // user's language, and within the logo.
    void theLogoSpeaksTheUsersLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("line");
        QTest::newRow("German") << QStringLiteral("de") << QStringLiteral("Archiv-Browser 1.0");
        QTest::newRow("French") << QStringLiteral("fr")
                                << QStringLiteral("navigateur d\u2019archives 1.0");
    }

    void theLogoSpeaksTheUsersLanguage() {
        QFETCH(QString, language);
        QFETCH(QString, line);
        QtDialogProvider dialogs;
        TFormMain form(dialogs);
        form.show();
        QVERIFY(form.logoScreenShown());
        const QImage english = form.clientArea()->grab().toImage();
        auto* translator = new QTranslator(qApp);
        QVERIFY(translator->load(QStringLiteral(":/i18n/tarnvik_%1.qm").arg(language)));
        QCoreApplication::installTranslator(translator);
        const QString shown = logoTagline();
        const QImage translated = form.clientArea()->grab().toImage();
        removeTranslators();
        QCOMPARE(shown, line);
        const QRect logo(logoTopLeft(form.clientArea()->size(), QSize(200, 86)), QSize(200, 86));
        QRect changed;
        for (int y = 0; y < english.height(); ++y)
            for (int x = 0; x < english.width(); ++x)
                if (english.pixel(x, y) != translated.pixel(x, y))
                    changed |= QRect(x, y, 1, 1);
        QVERIFY(!changed.isEmpty());
        QVERIFY2(logo.contains(changed), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                        .arg(changed.x())
                                                        .arg(changed.y())
                                                        .arg(changed.width())
                                                        .arg(changed.height())));
    }

    // In German the same tour shows no English text that has a German one:
    // each text of the window reached the translator.
    void theGermanWindowShowsNoEnglish() {
        const Catalogue german(QStringLiteral("de"));
        auto* translator = new QTranslator(qApp);
        QVERIFY(translator->load(QStringLiteral(":/i18n/tarnvik_de.qm")));
        QCoreApplication::installTranslator(translator);
        QStringList english;
        tourTheWindow([&](QWidget& window, const TFormMain&) {
            for (const QString& text : textsOf(window))
                if (german.isEnglishOnly(text))
                    english << text;
        });
        removeTranslators();
        english.removeDuplicates();
        report(english, "English in the German window");
    }
};

} // namespace tarnvik::ui::test

TARNVIK_WINDOW_TEST_MAIN(tarnvik::ui::test::TranslationTest)
#include "TranslationTest.moc"
