/*
 * Opens one real main window on files, folders and archive entries whose names hold markup,
 * placeholders, ampersands and control characters, and checks that they show as plain one-line
 * text wherever it looks. The test builds a table of names; Walk writes the files and archives
 * from it and goes through the window feature by feature, with DialogScript steps answering the
 * dialogs that open. What is wrong goes into one shared Faults list instead of ending the test, so
 * a single run reports the places together. A fifo named in one entry counts attempts to load it
 * as a picture. Order matters: the language is set before the window exists, and the step that
 * leaves other archives open comes last.
 */
#include "CompareCommand.h"
#include "DialogScript.h"
#include "DialogSteps.h"
#include "EntryListModel.h"
#include "EntryTreeModel.h"
#include "QtDialogProvider.h"
#include "QtPath.h"
#include "Translations.h"
#include "UnitMain.h"
#include "WindowTestMain.h"
#include "archive/SafeName.h"
#include "archive/Windows1252.h"
#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"
#include "preview/PreviewPane.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressDialog>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QTranslator>
#include <QTreeView>
#include <QWindow>
#include <atomic>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace tarnvik;
using namespace tarnvik::fixture;
using namespace tarnvik::ui;
using namespace tarnvik::ui::test;
namespace fs = std::filesystem;

namespace {

// A name an archive's author or a file's owner chose, and what the window
// shows of it on one line: the command-line tool's form, each control
// character as \xNN of its byte, and nothing else changed.
struct Name {
    // In Windows-1252, as the archive stores them; display() and onDisk() convert to UTF-8 and
    // `shown` is compared as it stands.
    std::string bytes;
    QString shown;

    // As the tree lists it.
    QString display() const { return QString::fromStdString(windows1252ToUtf8(bytes)); }
    // As a file on disk is named: the same characters, where a file can be.
    std::optional<std::string> onDisk() const {
        // A slash separates folders on disk, so "<b>bold</b>.txt" can be an archive entry but no
        // single file. Callers skip such names when they write or open files.
        if (bytes.find('/') != std::string::npos)
            return std::nullopt;
        return windows1252ToUtf8(bytes);
    }
};

// Markup, a picture to load (a fifo: loading it would wait for ever),
// placeholders, a title's modified mark, control characters.
std::vector<Name> hostileNames(const std::string& fifo) {
    // The path of the fifo holds slashes, so this name exists only inside archives, never as a
    // file on disk.
    const std::string picture = "<img src=" + fifo + ">";
    // Each pair is the stored bytes and the expected text: a tab between "a" and "b" becomes
    // a\x09b, while "%1" and "&amp;" stay as they are. The order counts too. A name's index goes
    // into the contents of its files, and extraction() expects the first name to be the one asked
    // about.
    return {{picture, QString::fromStdString(picture)},
            {"<b>bold</b>.txt", QStringLiteral("<b>bold</b>.txt")},
            {"<h1>Urgent update.dat", QStringLiteral("<h1>Urgent update.dat")},
            {"&amp;", QStringLiteral("&amp;")},
            {"%1", QStringLiteral("%1")},
            {"%2", QStringLiteral("%2")},
            {"F%2x%1", QStringLiteral("F%2x%1")},
            {"x[*]y", QStringLiteral("x[*]y")},
            {"evil.txt\n\n.exe", QStringLiteral("evil.txt\\x0A\\x0A.exe")},
            {"a\tb", QStringLiteral("a\\x09b")},
            {"del\x7F", QStringLiteral("del\\x7F")},
            {"c1\x81", QStringLiteral("c1\\x81")}};
}

// Names on disk: the folder the archive is opened from, the file an entry
// is replaced with, and the folder the archive is extracted into.
const std::string Mixed = "<h1>&amp; %1 F%2x%1 [*]\n\t\x7F";
// Mixed with its last three characters escaped: the line break as \x0A, the tab as \x09 and the
// delete character as \x7F. The two constants must be changed together, since archiveShown()
// builds the expected paths from this one.
const QString MixedShown = QStringLiteral("<h1>&amp; %1 F%2x%1 [*]\\x0A\\x09\\x7F");
// Also the name of an entry in the table, so the replace question has markup both in the entry's
// name and in the file's path.
const std::string Replacement = "<h1>Urgent update.dat";
const std::string OutFolder = "out <b>%1&amp;";

// A fifo nothing may open. A reader would wait on it for ever; a thread
// opens its other end whenever one waits, which lets the reader go with
// nothing read, and counts the times.
class FifoWatch {
public:
    explicit FifoWatch(const fs::path& path) : path_(path) {
        if (::mkfifo(path.c_str(), 0600) != 0)
            qFatal("cannot make the fifo %s", path.c_str());
        // Started last, when the fifo exists and the other members are built, since the thread
        // uses them at once.
        watcher_ = std::thread([this] { watch(); });
    }
    // The thread must be told to stop and then joined: destroying a std::thread that is still
    // joinable ends the program. It notices the flag after at most one sleep of 5 ms.
    ~FifoWatch() {
        stop_ = true;
        watcher_.join();
    }
    // The thread holds `this`, so a copy would leave it watching the wrong object.
    FifoWatch(const FifoWatch&) = delete;
    FifoWatch& operator=(const FifoWatch&) = delete;

    int opened() const { return opened_; }

private:
    void watch() {
        while (!stop_) {
            // A non-blocking open for writing fails on a fifo that has no reader, so a descriptor
            // here means that something is opening or holding the other end. In blocking mode this
            // call would itself wait for a reader and the destructor could never join.
            if (const int end = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                end >= 0) {
                // Counted before the close, so a reader that has met the end of the file is
                // already in the count.
                ++opened_;
                ::close(end);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    fs::path path_;
    // Atomic, as is the counter below: the test's thread and the watcher both use them with no
    // lock.
    std::atomic<bool> stop_{false};
    std::atomic<int> opened_{0};
    std::thread watcher_;
};

// The window's texts in a language for as long as it lives.
class Language {
public:
    explicit Language(const QLocale& locale) {
        // installTranslations() is given no locale, so the default is set before the call.
        QLocale::setDefault(locale);
        installTranslations(*qApp);
    }
    ~Language() {
        // findChildren() returns a list of its own, so deleting translators, which takes them out
        // of the application's children, does not disturb the loop. Without this the next
        // language's row would start with the former translators still installed.
        for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
        // Goes back to United States English whatever the default was before, so two of these must
        // not be nested.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    Language(const Language&) = delete;
    Language& operator=(const Language&) = delete;
};

// Looks the expected text up in the translations the window uses, so one check serves each
// language. Context and source must match the window's own strings exactly: translate() returns
// the source unchanged when it finds nothing, and the comparison would then fail in the translated
// runs.
QString tr(const char* context, const char* source) {
    return QCoreApplication::translate(context, source);
}

// What a button, or a label with a buddy, shows of its text: "&&" as "&",
// and no other "&".
QString visible(const QString& text) {
    // "Rep&lace" becomes "Replace", and "&&amp;" becomes "&amp;": the first "&" of a pair is
    // passed over and ++i takes the second as text. A lone "&" at the end is dropped.
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            shown += text[i];
        else if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&'))
            shown += text[++i];
    }
    return shown;
}

// The text a tooltip shows: rich text, read as a person reads it. Spaces
// that do not break read as others.
QString readAsRichText(const QString& html) {
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

// expectToolTip() passes both sides through this, so a tooltip that keeps its spaces from breaking
// still equals the plain expected text.
QString breakable(QString text) {
    return text.replace(QChar::Nbsp, QLatin1Char(' '));
}

// QTest::toString() writes line breaks and control characters as escapes, which keeps a fault
// readable on one line. It returns an array the caller must free with delete[], hence the
// unique_ptr of char[].
QString quoted(const QString& text) {
    const std::unique_ptr<char[]> escaped(QTest::toString(text));
    return QString::fromUtf8(escaped.get());
}

// The text a view draws in a row: its delegate's.
QString drawn(const QAbstractItemView& view, const QModelIndex& index) {
    // The model's data alone is not enough here: a delegate may change the text in displayText()
    // just before it is painted. With a delegate of another kind the raw data stands in.
    const auto* delegate = qobject_cast<QStyledItemDelegate*>(view.itemDelegateForIndex(index));
    return delegate ? delegate->displayText(index.data(), QLocale()) : index.data().toString();
}

// Reads the title handed to the native window, where Qt has already dealt with the "[*]" mark.
// QWidget::windowTitle() would still return the mark and hide that "x[*]y" had lost its middle. A
// widget that was never shown has no handle and gives an empty title.
QString windowTitle(const QWidget& window) {
    return window.windowHandle() ? window.windowHandle()->title() : QString();
}

// What the window got wrong, place by place.
class Faults {
public:
    // Keeps a reference, so the table must outlive this object.
    explicit Faults(const std::vector<Name>& names) : names_(names) {}

    void expect(const QString& place, const QString& shown, const QString& expected) {
        if (shown != expected)
            faults_ << place + QStringLiteral(": ") + quoted(shown) + QStringLiteral(" is not ") +
                           quoted(expected);
    }
    // Only PlainText passes. AutoText is a fault too, because Qt then decides by the look of the
    // text, and a name with tags in it would be drawn as markup.
    void expectPlain(const QString& place, Qt::TextFormat format) {
        if (format != Qt::PlainText)
            faults_ << place + QStringLiteral(": not plain text");
    }
    // A tooltip is read as rich text where it looks like rich text.
    void expectToolTip(const QString& place, const QString& toolTip, const QString& expected) {
        // Makes the choice QToolTip makes. A bare "<b>bold</b>.txt" would count as rich text and
        // read as "bold.txt", which differs from the expected text; the same name properly escaped
        // inside rich text reads back whole.
        const QString shown = Qt::mightBeRichText(toolTip) ? readAsRichText(toolTip) : toolTip;
        expect(place + QStringLiteral(" (tooltip)"), breakable(shown), breakable(expected));
    }
    // Every label below `top` (Qt's own in dialogs too) that holds a name.
    void expectLabelsPlain(const QString& place, const QWidget& top) {
        for (const QLabel* label : top.findChildren<QLabel*>())
            if (holdsName(label->text()))
                expectPlain(place + QStringLiteral(" label ") + quoted(label->text()),
                            label->textFormat());
    }
    void add(const QString& fault) { faults_ << fault; }
    const QStringList& all() const { return faults_; }

private:
    // Looks for the raw characters as well as the shown form, so a label that forgot to escape a
    // control character is still found and its format checked.
    bool holdsName(const QString& text) const {
        return std::any_of(names_.begin(), names_.end(), [&](const Name& name) {
            return text.contains(name.display()) || text.contains(name.shown);
        });
    }

    const std::vector<Name>& names_;
    QStringList faults_;
};

// What a step read from a dialog. The format starts as AutoText, so a dialog that never appeared
// fails both the comparison of its text and expectPlain().
struct Message {
    QString text;
    Qt::TextFormat format = Qt::AutoText;
};

// Reads the message box shown and closes it with `key`.
DialogScript::Step readMessage(Message& seen, Qt::Key key = Qt::Key_Return) {
    // The step keeps a reference to `seen` and fills it when the dialog opens, so the Message must
    // live as long as the script.
    return [&seen, key](QWidget& widget) {
        auto* box = qobject_cast<QMessageBox*>(&widget);
        // Fails with the class name of whatever opened instead. The return it makes leaves only
        // this step, before the null pointer would be used.
        QVERIFY2(box, widget.metaObject()->className());
        // Read before the key press, which closes the box.
        seen = {box->text(), box->textFormat()};
        QTest::keyClick(box, key);
    };
}

// Opens nothing itself: callers use it after the action that brought up the dialogs, to copy what
// the script noted into the common list under the name of the place.
void runScript(DialogScript& script, Faults& faults, const QString& place) {
    for (const QString& fault : script.faults())
        faults.add(place + QStringLiteral(": ") + fault);
}

// Compares the model's display text, not what the delegate draws, so callers look names up by
// their raw characters in display(). The first match wins, and an invalid index comes back when
// there is none.
QModelIndex childNamed(const QAbstractItemModel& model, const QModelIndex& parent,
                       const QString& name) {
    for (int row = 0; row < model.rowCount(parent); ++row)
        if (model.index(row, 0, parent).data().toString() == name)
            return model.index(row, 0, parent);
    return {};
}

// The caption is compared whole, with its "&", so it must be the translated menu text. When no
// action has it, nothing is triggered.
void trigger(QMenu& menu, const QString& caption) {
    for (QAction* action : menu.actions())
        if (action->text() == caption)
            action->trigger();
}

// An archive with each name a file below `base`, and a folder in "dirs"
// below it holding a file "f", each file's bytes its own; and changed.bin,
// holding `changed`. The window shows it with `base` empty; the one compared
// with it has the same files moved below "moved", and changed.bin changed.
std::string archiveOf(const std::vector<Name>& names, const std::string& base,
                      const std::string& changed) {
    std::vector<StoredFile> files;
    // The index makes the contents unique: name 3 gives "root 3" as a file and "dir 3" inside its
    // folder. A moved file can thus be matched to one place only, and replaceFromFolder() works
    // out sizes from the same strings.
    for (std::size_t i = 0; i < names.size(); ++i)
        files.push_back({base + "\\" + names[i].bytes, "root " + std::to_string(i)});
    for (std::size_t i = 0; i < names.size(); ++i)
        files.push_back({base + "\\dirs\\" + names[i].bytes + "\\f", "dir " + std::to_string(i)});
    // Keeps its path whatever `base` is, so between two archives it counts as changed and not as
    // moved.
    files.push_back({"\\changed.bin", changed});
    return bundleWithFiles(files);
}

// The window on the real dialogs, in the language set, with the archive of
// hostile names open from a folder of a hostile name, and files on disk
// named as hostile.
class Walk {
public:
    Walk(const TempDir& dir, const std::vector<Name>& names, Faults& faults)
        : dir_(dir), names_(names), faults_(faults) {
        fs::create_directories(dir / Mixed);
        writeFile(archive(), archiveOf(names, "", "here"));
        fs::create_directories(dir / "files");
        writeFile(dir / "files" / Replacement, "new bytes");
        for (const char* folder : {"incomplete", "broken", "other", "mod"})
            fs::create_directories(dir / folder);
        // Names that cannot be files on disk are left out, and the methods that read these folders
        // skip the same names by the same test.
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::optional<std::string> disk = names[i].onDisk();
            if (!disk)
                continue;
            // One record where the directory promises two: archivesOnDisk() expects the warning
            // "only 1 of 2 records".
            writeFile(dir / "incomplete" / (*disk + ".000"),
                      bundleImage({{"\\a.bin", 0, 0}}, 0, 2));
            // Empty, so that even the header of an archive does not fit in it.
            writeFile(dir / "broken" / *disk, "");
            writeFile(dir / "other" / (*disk + ".000"), archiveOf(names, "\\moved", "there"));
            // The number is the entry's index, which lets replaceFromFolder() compute the new
            // size. The "extra " file below matches no entry and must be listed as left out.
            writeFile(dir / "mod" / *disk, "edited " + std::to_string(i));
            writeFile(dir / "mod" / ("extra " + *disk), "no entry");
        }
        // The window must be shown for windowTitle() to find a native window with a title.
        form_.show();
        form_.FormClick();
        form_.openArchiveFile(qPath(archive()));
        form_.miPreview1Click();
    }

    fs::path archive() const { return dir_ / Mixed / "BUNDLE.000"; }
    // Put together by hand from MixedShown instead of from archive(), so the expected text does
    // not depend on the escaping under test.
    QString archiveShown() const {
        return qPath(dir_.path()) + QLatin1Char('/') + MixedShown + QStringLiteral("/BUNDLE.000");
    }
    // Ends in a slash, ready for a file name. The folder's name is not escaped, so it must hold no
    // control characters.
    QString folderShown(const char* folder) const {
        return qPath(dir_ / folder) + QLatin1Char('/');
    }

    // Each file and folder: its row in the tree, the status bar, and the
    // preview's information.
    void statusAndPreview() {
        const QAbstractItemModel& tree = *form_.treeModel();
        const QModelIndex root = form_.treeModel()->rootIndex();
        const QModelIndex dirs = childNamed(tree, root, QStringLiteral("dirs"));
        for (const Name& name : names_) {
            // Each name is looked for twice: as a file in the root and as a folder in "dirs".
            for (const QModelIndex parent : {root, dirs}) {
                const QModelIndex node = childNamed(tree, parent, name.display());
                if (!node.isValid()) {
                    faults_.add(QStringLiteral("no node ") + quoted(name.display()));
                    continue;
                }
                faults_.expect(QStringLiteral("tree"), drawn(*form_.treeView(), node), name.shown);
                // The status bar and the preview describe the current node, so both are read after
                // this.
                select(node);
                faults_.expect(QStringLiteral("status bar"), form_.statusText(0),
                               tr("StatusPanels", "Name: %1").arg(name.shown));
                faults_.expectLabelsPlain(QStringLiteral("status bar"),
                                          *form_.findChild<QStatusBar*>());
                // Only folders are checked, each holding the single file "f". Both arguments go
                // into one arg() call, which fills the places in one pass. Chained calls would
                // fill a placeholder that came from the name: for "%2" they give "1: 1 element(s)"
                // instead of "%2: 1 element(s)".
                if (parent == dirs)
                    faults_.expect(QStringLiteral("preview"), form_.previewPane()->infoText(),
                                   tr("tarnvik::ui::preview::PreviewPane", "%1: %2 element(s)")
                                       .arg(name.shown, QStringLiteral("1")));
                faults_.expectLabelsPlain(QStringLiteral("preview"), *form_.previewPane());
            }
        }
    }

    // The list's rows in the details and the list style.
    void listRows() {
        select(form_.treeModel()->rootIndex());
        for (const Name& name : names_) {
            // A missing row needs no check of its own: the invalid index has no text, which
            // differs from name.shown and is noted as a fault.
            const QModelIndex row = childNamed(*form_.listModel(), {}, name.display());
            faults_.expect(QStringLiteral("details"), drawn(*form_.reportView(), row), name.shown);
            faults_.expect(QStringLiteral("list style"), drawn(*form_.listStyleView(), row),
                           name.shown);
        }
    }

    // Properties... of each file: its title and path.
    void properties() {
        const QAbstractItemModel& tree = *form_.treeModel();
        const QModelIndex root = form_.treeModel()->rootIndex();
        const QModelIndex dirs = childNamed(tree, root, QStringLiteral("dirs"));
        for (const Name& name : names_) {
            const QModelIndex folder = childNamed(tree, dirs, name.display());
            // Two nodes for each name: the file in the root, whose title and path are both the
            // name, and "f" in the folder of that name, where the name appears only in the path.
            // Paths are expected with "/" although the archive stores "\".
            for (const auto& [node, title, path] :
                 {std::tuple{childNamed(tree, root, name.display()), name.shown, name.shown},
                  std::tuple{childNamed(tree, folder, QStringLiteral("f")), QStringLiteral("f"),
                             QStringLiteral("dirs/") + name.shown + QStringLiteral("/f")}}) {
                const std::unique_ptr<QDialog> dialog = openProperties(node);
                if (!dialog)
                    continue;
                faults_.expect(QStringLiteral("properties title"), windowTitle(*dialog),
                               tr("tarnvik::ui::PropertiesDialog", "Properties - %1").arg(title));
                const auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("Path"));
                // A missing field reads as empty and becomes a fault instead of a crash.
                faults_.expect(QStringLiteral("properties path"), field ? field->text() : QString(),
                               path);
                faults_.expectLabelsPlain(QStringLiteral("properties"), *dialog);
            }
        }
    }

    // Replace... of each file, into the archive made read-only: the file
    // dialog's title, the question, where the old archive would be kept and
    // why it cannot be; and the progress of a write.
    void replaceQuestions() {
        select(form_.treeModel()->rootIndex());
        const QString file = qPath(dir_ / "files" / Replacement);
        // Taken away once for the whole loop: each replacement is expected to fail and leave the
        // archive as it was, so the next name meets the same archive.
        fs::permissions(archive(), fs::perms::owner_write, fs::perm_options::remove);
        for (const Name& name : names_) {
            const std::unique_ptr<QMenu> menu =
                form_.listRowMenu(childNamed(*form_.listModel(), {}, name.display()));
            if (!menu) {
                faults_.add(QStringLiteral("no row ") + quoted(name.display()));
                continue;
            }
            QString fileDialogTitle;
            Message question;
            QString backup;
            Message failure;
            DialogScript script;
            // Three dialogs in the order they open: the file chooser, the question, the message of
            // the failure. The steps write to the locals above by reference, and those are
            // compared only after the action has returned.
            script.then(chooseFile(file, &fileDialogTitle))
                .then([&](QWidget& dialog) {
                    faults_.expectLabelsPlain(QStringLiteral("replace question"), dialog);
                    if (const auto* label = dialog.findChild<QLabel*>())
                        question = {label->text(), label->textFormat()};
                    if (const auto* inPlace =
                            dialog.findChild<QAbstractButton*>(QStringLiteral("InPlace")))
                        backup = inPlace->text();
                    QTest::keyClick(&dialog, Qt::Key_Return);
                })
                .then(readMessage(failure));
            trigger(*menu, tr("tarnvik::ui::EntryMenus", "Rep&lace..."));
            runScript(script, faults_, QStringLiteral("replace"));
            faults_.expect(QStringLiteral("replace file dialog title"), fileDialogTitle,
                           tr("tarnvik::ui::QtDialogProvider", "Replace %1 with").arg(name.shown));
            faults_.expect(QStringLiteral("replace question"), question.text,
                           tr("tarnvik::ui::ReplaceDialog", "Replace %1 in %2 with %3?")
                               .arg(name.shown, archiveShown(),
                                    folderShown("files") + QString::fromStdString(Replacement)));
            faults_.expectPlain(QStringLiteral("replace question"), question.format);
            // The mnemonic is taken out of the pattern before the path goes in. The other way
            // round, visible() would also eat the "&" of the folder's "&amp;" and expect "amp;".
            // The button itself must double that "&" for it to show.
            faults_.expect(
                QStringLiteral("replace backup"), visible(backup),
                visible(tr("tarnvik::ui::ReplaceDialog", "In &place, keeping a backup at %1"))
                    .arg(archiveShown() + QStringLiteral(".orig")));
            // The reason is a translated sentence of its own that fills %3. The archive's path
            // holds "%1" and "%2", so the three values must go in by one arg() call.
            faults_.expect(QStringLiteral("replace failure"), failure.text,
                           tr("tarnvik::ui::ReplaceCommand",
                              "Cannot replace %1 in %2.\n%3\nThe archive is as it was.")
                               .arg(name.shown, archiveShown(),
                                    tr("ReplaceWrite",
                                       "%1 is read-only; write the new archive into a copy instead")
                                            .arg(archiveShown()) +
                                        QLatin1Char('.')));
            faults_.expectPlain(QStringLiteral("replace failure"), failure.format);
        }
        fs::permissions(archive(), fs::perms::owner_write, fs::perm_options::add);
        // Its access changed, so did its change time: the window would ask to
        // read it again before reading any entry.
        form_.openArchiveFile(qPath(archive()));

        // Asks the provider directly for its progress window, with no write going on. The result
        // is held to the end of the method, while the label is read.
        const std::unique_ptr<WriteProgress> writing =
            dialogs_.beginWriting(&form_, qPath(archive()));
        const auto* progress = form_.findChild<QProgressDialog*>(QStringLiteral("WritingProgress"));
        const auto* label = progress ? progress->findChild<QLabel*>() : nullptr;
        if (!label) {
            faults_.add(QStringLiteral("no progress of the write"));
            return;
        }
        faults_.expect(QStringLiteral("write progress"), label->text(),
                       tr("tarnvik::ui::QtDialogProvider", "Writing %1...").arg(archiveShown()));
        faults_.expectPlain(QStringLiteral("write progress"), label->textFormat());
    }

    // A comparison with an archive of each name: its progress, the counts
    // in the status bar, where each file moved, and the other archive's
    // hash in Properties... of the changed file.
    void comparisons() {
        // The moves to expect: a file in the root and one in "dirs" for each name, so 24 for the
        // 12 names. changed.bin is counted apart.
        const auto files = static_cast<int>(2 * names_.size());
        for (const Name& name : names_) {
            const std::optional<std::string> disk = name.onDisk();
            if (!disk)
                continue;
            const QString other = name.shown + QStringLiteral(".000");
            auto* command = form_.findChild<CompareCommand*>();
            command->compareWith(qPath(dir_ / "other" / (*disk + ".000")));
            // Looked up straight after the start and before the wait below, because the progress
            // belongs to the comparison while it runs.
            const auto* progress =
                form_.findChild<QProgressDialog*>(QStringLiteral("BackgroundProgress"));
            const auto* progressLabel = progress ? progress->findChild<QLabel*>() : nullptr;
            if (!progressLabel) {
                faults_.add(QStringLiteral("no progress comparing with ") + quoted(other));
            } else {
                faults_.expect(
                    QStringLiteral("compare progress"), progressLabel->text(),
                    tr("tarnvik::ui::CompareCommand", "Comparing with %1...").arg(other));
                faults_.expectPlain(QStringLiteral("compare progress"),
                                    progressLabel->textFormat());
            }
            // Handles events while it waits, which lets the work in the background report its end.
            // After 30 seconds it fails the test and leaves this method.
            QTRY_VERIFY_WITH_TIMEOUT(!command->running(), 30000);
            const auto* counts = form_.findChild<QLabel*>(QStringLiteral("ComparisonCounts"));
            QVERIFY(counts);
            const QString expected =
                tr("CompareCommand",
                   "Changed: %1, only in this archive: %2, only in the other: %3, moved: %4")
                    .arg(QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"),
                         QString::number(files));
            faults_.expect(QStringLiteral("compare counts"), counts->text(), expected);
            faults_.expectPlain(QStringLiteral("compare counts"), counts->textFormat());
            // The tooltip repeats the counts and adds a second line with the full path of the
            // other archive, whose file name is in the shown form.
            faults_.expectToolTip(
                QStringLiteral("compare counts"), counts->toolTip(),
                expected + QLatin1Char('\n') +
                    tr("CompareCommand", "Compared with %1").arg(folderShown("other") + other));
            // Both read the result of the comparison just finished, so they run inside the loop,
            // before the next one starts.
            movedRows();
            otherHash(other);
        }
        form_.openArchiveFile(qPath(archive()));
    }

    // Replace from Folder with a folder of files named as hostile: the
    // entries it would replace, the files it would leave, and where the old
    // archive would be kept.
    void replaceFromFolder() {
        auto* file = form_.menuBar()->findChild<QMenu*>(QStringLiteral("miFile1"));
        auto* action = form_.findChild<QAction*>(QStringLiteral("miReplaceFromFolder1"));
        QVERIFY(file && action);
        // Opening the menu emits aboutToShow(), where a menu can bring its actions up to date, as
        // it would for a person. trigger() does nothing on a disabled action.
        file->popup(form_.mapToGlobal(QPoint(0, 0)));
        file->hide();
        QStringList replaced;
        QStringList withoutEntry;
        QString backup;
        DialogScript script;
        // The dialog's texts are copied while it is open; Escape then turns the replacement down,
        // so nothing is written.
        script.then(chooseFile(qPath(dir_ / "mod"))).then([&](QWidget& dialog) {
            replaced = listItems(dialog, "replacedList");
            withoutEntry = listItems(dialog, "withoutEntryList");
            if (const auto* inPlace = dialog.findChild<QAbstractButton*>(QStringLiteral("inPlace")))
                backup = inPlace->text();
            faults_.expectLabelsPlain(QStringLiteral("replace from folder"), dialog);
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        action->trigger();
        runScript(script, faults_, QStringLiteral("replace from folder"));
        QStringList expectedReplaced;
        QStringList expectedWithout;
        for (std::size_t i = 0; i < names_.size(); ++i) {
            if (!names_[i].onDisk())
                continue;
            // For the name "%1" at index 4, "root 4" has 6 bytes and "edited 4" has 8, so the line
            // is "%1  (size 6 -> 8)". The name and the sizes again go in together, or the "%1"
            // would be filled a second time.
            expectedReplaced << tr("tarnvik::ui::ReplaceFromFolder", "%1  (size %2 -> %3)")
                                    .arg(names_[i].shown,
                                         QString::number(("root " + std::to_string(i)).size()),
                                         QString::number(("edited " + std::to_string(i)).size()));
            expectedWithout << QStringLiteral("extra ") + names_[i].shown;
        }
        // Sorted on both sides, so the order in which the dialog lists the files does not matter.
        replaced.sort();
        withoutEntry.sort();
        expectedReplaced.sort();
        expectedWithout.sort();
        // Joined so that a difference is one fault showing the whole list. No name that can be on
        // disk holds the "|" between them.
        faults_.expect(QStringLiteral("replace from folder: to replace"),
                       replaced.join(QLatin1Char('|')), expectedReplaced.join(QLatin1Char('|')));
        faults_.expect(QStringLiteral("replace from folder: no entry"),
                       withoutEntry.join(QLatin1Char('|')), expectedWithout.join(QLatin1Char('|')));
        faults_.expect(QStringLiteral("replace from folder: backup"), visible(backup),
                       visible(tr("tarnvik::ui::FolderReplacementDialog",
                                  "&In place, keeping the old archive as %1"))
                           .arg(archiveShown() + QStringLiteral(".orig")));
    }

    // Extract... of the whole archive: the summary names the files renamed
    // on the way; again into the same folder, the question before
    // replacing the first.
    void extraction() {
        // With the root as the current node, the extraction covers the whole archive.
        select(form_.treeModel()->rootIndex());
        const fs::path out = dir_ / OutFolder;
        fs::create_directories(out);
        const QString outShown = folderShown(OutFolder.c_str());
        Message summary;
        DialogScript script;
        script.then(chooseFile(qPath(out))).then(readMessage(summary));
        form_.miExtract1Click();
        runScript(script, faults_, QStringLiteral("extraction"));
        faults_.expectPlain(QStringLiteral("extraction summary"), summary.format);
        // Splitting into lines works only because a line break inside a name is shown as \x0A; a
        // raw one would tear its entry apart and the search below would miss it.
        const QStringList lines = summary.text.split(QLatin1Char('\n'));
        faults_.expect(QStringLiteral("extraction summary"), lines.value(0),
                       tr("ExtractionReport", "Extracted to %1:").arg(qPath(out)));
        for (const Name& name : names_) {
            const std::string safe = safeFileName(name.bytes);
            // Both sides are UTF-8 here. A name that could be kept as it is gets no line in the
            // summary, so only renamed ones are looked for.
            if (safe == windows1252ToUtf8(name.bytes))
                continue;
            const QString renamed = tr("ExtractionReport", "%1 as %2")
                                        .arg(name.shown, outShown + QString::fromStdString(safe));
            if (!lines.contains(renamed))
                faults_.add(QStringLiteral("extraction summary: no line ") + quoted(renamed) +
                            QStringLiteral(" in ") + quoted(summary.text));
        }

        Message question;
        Message cancelled;
        DialogScript again;
        // The files are there from the first run, so a question comes before anything is replaced.
        // Escape answers it, and the last step closes the message that follows, whose text is not
        // compared.
        again.then(chooseFile(qPath(out)))
            .then(readMessage(question, Qt::Key_Escape))
            .then(readMessage(cancelled));
        form_.miExtract1Click();
        runScript(again, faults_, QStringLiteral("extraction again"));
        // The question is about names_[0] because archiveOf() stores that entry first. Its path
        // uses the safe file name, not the one in the archive.
        faults_.expect(
            QStringLiteral("replace file question"), question.text,
            tr("tarnvik::ui::QtDialogProvider", "%1 already exists.\nDo you want to replace it?")
                .arg(outShown + QString::fromStdString(safeFileName(names_[0].bytes))));
        faults_.expectPlain(QStringLiteral("replace file question"), question.format);
    }

    // Archives on disk named as hostile: the warning of one that ends early
    // and the title it gives the window, the error of one that is no
    // archive, and the advice for a name of no known kind.
    void archivesOnDisk() {
        for (const Name& name : names_) {
            const std::optional<std::string> disk = name.onDisk();
            if (!disk)
                continue;
            Message early;
            Message broken;
            Message unknown;
            DialogScript script;
            // One script serves three openings, so the boxes must come in the order of the calls
            // below, one for each.
            script.then(readMessage(early)).then(readMessage(broken)).then(readMessage(unknown));
            // The kind is passed in, because a name such as "%1.000" is not one the window would
            // open as a Bundle by itself.
            form_.openArchiveFile(qPath(dir_ / "incomplete" / (*disk + ".000")),
                                  ArchiveKind::Bundle);
            // Taken before the next two openings, which could change it.
            const QString title = windowTitle(form_);
            form_.openArchiveFile(qPath(dir_ / "broken" / *disk), ArchiveKind::Bundle);
            // No file of this name was written: the advice is expected from the name alone, and no
            // kind is passed.
            form_.openArchiveFile(qPath(dir_ / "broken" / (*disk + ".bin")));
            runScript(script, faults_, QStringLiteral("archives on disk"));

            faults_.expect(
                QStringLiteral("incomplete archive"), early.text,
                tr("tarnvik::ui::TFormMain",
                   "The directory of %1 ends early: only %2 of %3 records could be read.")
                    .arg(folderShown("incomplete") + name.shown + QStringLiteral(".000"),
                         QStringLiteral("1"), QStringLiteral("2")));
            faults_.expect(QStringLiteral("window title"), title,
                           QStringLiteral("Tarnvik 1.0 - ") + name.shown + QStringLiteral(".000"));
            // Only the path varies: this text is compared without tr(), so it is expected in
            // English in each language.
            faults_.expect(QStringLiteral("no archive"), broken.text,
                           folderShown("broken") + name.shown +
                               QStringLiteral(" is not a Bundle archive: its header would end past "
                                              "the end of the file."));
            faults_.expect(
                QStringLiteral("no kind"), unknown.text,
                tr("KindAdvice", "Cannot tell the kind of archive %1 is from its name.\n"
                                 "The window opens BUNDLE.000, BUNDLE.001 and so on as Bundle "
                                 "archives and files ending in .dat as Data files. File > Open... "
                                 "reads any file with the filter you choose")
                        .arg(folderShown("broken") + name.shown + QStringLiteral(".bin")) +
                    QLatin1Char('.'));
            for (const Message* box : {&early, &broken, &unknown})
                faults_.expectPlain(QStringLiteral("message box ") + quoted(box->text),
                                    box->format);
        }
    }

private:
    // Sets the current node and the selection together, as a click would, so whatever follows
    // either of them sees the same node.
    void select(const QModelIndex& node) {
        form_.treeView()->selectionModel()->setCurrentIndex(node,
                                                            QItemSelectionModel::ClearAndSelect);
    }

    std::unique_ptr<QDialog> openProperties(const QModelIndex& node) {
        const std::unique_ptr<QMenu> menu = form_.treeNodeMenu(node);
        if (!menu) {
            faults_.add(QStringLiteral("no menu for ") + quoted(node.data().toString()));
            return nullptr;
        }
        trigger(*menu, tr("tarnvik::ui::EntryMenus", "P&roperties..."));
        // The dialog is a child of the window and still open when trigger() returns. The caller
        // takes it over and destroys it at the end of its scope, so the next search by object name
        // cannot find the old one. The result is null when no dialog opened.
        return std::unique_ptr<QDialog>(
            form_.findChild<QDialog*>(QStringLiteral("PropertiesDialog")));
    }

    // Each file of the root moved below "moved", in its column and tooltip.
    void movedRows() {
        // The list must show the root, where the moved files are rows. The files inside "dirs" are
        // covered only by the number of moves.
        select(form_.treeModel()->rootIndex());
        const EntryListModel& list = *form_.listModel();
        for (const Name& name : names_) {
            const QModelIndex row = childNamed(list, {}, name.display());
            // The column is asked of the model each time, so the check does not depend on a fixed
            // layout.
            const QModelIndex change = list.index(row.row(), list.changeColumn());
            const QString expected =
                tr("ComparedEntries", "moved to %1").arg(QStringLiteral("moved/") + name.shown);
            faults_.expect(QStringLiteral("moved"), change.data().toString(), expected);
            faults_.expectToolTip(QStringLiteral("moved"), change.data(Qt::ToolTipRole).toString(),
                                  expected);
        }
    }

    void otherHash(const QString& other) {
        const QModelIndex node = childNamed(*form_.treeModel(), form_.treeModel()->rootIndex(),
                                            QStringLiteral("changed.bin"));
        const std::unique_ptr<QDialog> dialog = openProperties(node);
        if (!dialog)
            return;
        // The field is found by its object name, which does not change, while the label beside it
        // carries the other archive's name. The label is therefore reached through the form
        // layout.
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("SHA-256 in the other archive"));
        const auto* layout = dialog->findChild<QFormLayout*>();
        const auto* label =
            field && layout ? qobject_cast<QLabel*>(layout->labelForField(field)) : nullptr;
        if (!label) {
            faults_.add(QStringLiteral("no hash of ") + quoted(other));
            return;
        }
        // As with the backup button, the mnemonic goes before the name comes in, so an "&" in the
        // name stays expected.
        faults_.expect(QStringLiteral("other hash"), visible(label->text()),
                       visible(tr("tarnvik::ui::PropertiesDialog", "SHA-256 in %1:")).arg(other));
        faults_.expectPlain(QStringLiteral("other hash"), label->textFormat());
    }

    // A list that is not found gives no items, which then differs from the expected ones.
    static QStringList listItems(QWidget& dialog, const char* name) {
        QStringList texts;
        const auto* list = dialog.findChild<QListView*>(QLatin1String(name));
        for (int row = 0; list && row < list->model()->rowCount(); ++row)
            texts << list->model()->index(row, 0).data().toString();
        return texts;
    }

    // The folder, the table and the fault list belong to the test and must outlive the walk.
    const TempDir& dir_;
    const std::vector<Name>& names_;
    Faults& faults_;
    // Declared before the window, which is built with a reference to it or a use of it: members
    // are made in this order and destroyed in reverse, so the provider is there for the window's
    // whole life.
    QtDialogProvider dialogs_;
    TFormMain form_{dialogs_};
};

} // namespace

// Runs the whole walk once for each language, with fresh files, a fresh window and an empty list
// of faults each time.
class NamesAsTextTest : public QObject {
    Q_OBJECT

private slots:
    // Each place the window shows a name, a path or a message: the names
    // of the table show as text, whole, on one line, and nothing they
    // name is loaded, in each language.
    void namesShowAsTheyAre_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany);
        QTest::newRow("French") << QLocale(QLocale::French, QLocale::France);
    }

    void namesShowAsTheyAre() {
        QFETCH(QLocale, locale);
        // Made first, so it goes last: the translators are removed only after the window is gone.
        const Language language(locale);
        const TempDir dir;
        // Declared after the folder, so its thread has stopped before the folder is removed.
        const FifoWatch fifo(dir / "fifo");
        const std::vector<Name> names = hostileNames(dir / "fifo");
        Faults faults(names);
        {
            // In a block of its own, so the window is destroyed before the results are read, and a
            // load of the picture while it closes would count too.
            Walk walk(dir, names, faults);
            walk.statusAndPreview();
            walk.listRows();
            walk.properties();
            walk.replaceQuestions();
            walk.comparisons();
            walk.replaceFromFolder();
            walk.extraction();
            // Last, because it opens other archives and does not go back to the one the other
            // steps work on.
            walk.archivesOnDisk();
        }
        // Printed before the checks, since a failed QCOMPARE returns at once and the list would be
        // lost.
        for (const QString& fault : faults.all())
            qWarning("%s", qPrintable(fault));
        QCOMPARE(fifo.opened(), 0);
        QVERIFY2(faults.all().isEmpty(),
                 qPrintable(QStringLiteral("%1 faults").arg(faults.all().size())));
    }
};

// The test class is declared in a source file, so the code moc makes for its Q_OBJECT is included
// below, after the class.
TARNVIK_WINDOW_TEST_MAIN(NamesAsTextTest)
#include "NamesAsTextTest.moc"
