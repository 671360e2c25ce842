#include "InstallFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QTextStream>
#include <array>
#include <cctype>
#include <optional>

namespace tarnvik::ui {

namespace {

// Where the game records its installation, under HKEY_LOCAL_MACHINE; the
// second form is where a 32-bit program's key lands on a 64-bit system.
constexpr std::array<const char*, 2> GameKeys = {
    "Software\\LucasArts Entertainment Company LLC\\Rogue Squadron\\v1.0",
    "Software\\Wow6432Node\\LucasArts Entertainment Company LLC\\Rogue Squadron\\v1.0",
};
constexpr auto ValueName = "Install Path";

// Reads a quoted string of a Wine registry file starting at `at` (on the
// opening quote), undoing its escapes; `at` ends after the closing quote.
std::optional<QString> readQuoted(const QString& line, qsizetype& at) {
    if (at >= line.size() || line[at] != QLatin1Char('"'))
        return std::nullopt;
    QString text;
    for (++at; at < line.size(); ++at) {
        const QChar c = line[at];
        if (c == QLatin1Char('"')) {
            ++at;
            return text;
        }
        if (c != QLatin1Char('\\') || at + 1 >= line.size()) {
            text += c;
            continue;
        }
        const QChar escaped = line[++at];
        if (escaped == QLatin1Char('n'))
            text += QLatin1Char('\n');
        else if (escaped == QLatin1Char('r'))
            text += QLatin1Char('\r');
        else if (escaped == QLatin1Char('t'))
            text += QLatin1Char('\t');
        else if (escaped == QLatin1Char('x')) {
            qsizetype digits = 0;
            while (digits < 4 && at + 1 + digits < line.size() &&
                   std::isxdigit(static_cast<unsigned char>(line[at + 1 + digits].toLatin1())))
                ++digits;
            text += QChar(static_cast<char16_t>(line.mid(at + 1, digits).toUInt(nullptr, 16)));
            at += digits;
        } else
            text += escaped;
    }
    return std::nullopt;
}

// The key name of a "[key] stamp" line, unescaped.
std::optional<QString> sectionKey(const QString& line) {
    if (!line.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype end = line.indexOf(QLatin1Char(']'));
    if (end < 0)
        return std::nullopt;
    return line.mid(1, end - 1).replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
}

// The value of a `"name"="text"` or `"name"=str(2):"text"` line.
std::optional<QString> stringValue(const QString& line, const QString& name) {
    qsizetype at = 0;
    const auto valueName = readQuoted(line, at);
    if (!valueName || valueName->compare(name, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    if (at >= line.size() || line[at] != QLatin1Char('='))
        return std::nullopt;
    ++at;
    if (line.mid(at, 7) == QLatin1String("str(2):"))
        at += 7;
    return readQuoted(line, at);
}

// The registry values of the game's keys, in the order of GameKeys.
std::optional<QString> readWineValue(const QString& registryFile) {
    QFile file(registryFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    std::array<std::optional<QString>, GameKeys.size()> found;
    QTextStream in(&file);
    // The GameKeys entry of the section being read, or none of them.
    std::size_t inKey = GameKeys.size();
    QString line;
    while (in.readLineInto(&line)) {
        if (const auto key = sectionKey(line)) {
            inKey = GameKeys.size();
            for (std::size_t i = 0; i < GameKeys.size(); ++i)
                if (key->compare(QLatin1String(GameKeys[i]), Qt::CaseInsensitive) == 0)
                    inKey = i;
        } else if (inKey < GameKeys.size() && !found[inKey]) {
            found[inKey] = stringValue(line, QLatin1String(ValueName));
        }
    }
    for (const auto& value : found)
        if (value && !value->isEmpty())
            return value;
    return std::nullopt;
}

// The entry of `folder` named `name`, matched without regard to case when
// no exact match exists, as Windows names are.
std::optional<QString> entryIgnoringCase(const QDir& folder, const QString& name) {
    if (folder.exists(name))
        return folder.filePath(name);
    const QStringList entries =
        folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder.filePath(entry);
    return std::nullopt;
}

// "C:\Games\Rogue" as the folder of the prefix it stands for.
QString mapDosPath(const QString& prefix, const QString& dosPath) {
    if (dosPath.size() < 2 || !dosPath[0].isLetter() || dosPath[1] != QLatin1Char(':'))
        return {};
    QString path = QDir(prefix).filePath(QStringLiteral("dosdevices/") + dosPath.left(2).toLower());
    const QStringList parts = dosPath.mid(2).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (part == QLatin1String(".."))
            return {};
        const auto next = entryIgnoringCase(QDir(path), part);
        if (!next)
            return {};
        path = *next;
    }
    const QFileInfo folder(path);
    return folder.isDir() ? QDir::cleanPath(folder.absoluteFilePath()) : QString();
}

} // namespace

QString wineInstallFolder(const QString& prefix) {
    const auto value = readWineValue(QDir(prefix).filePath(QStringLiteral("system.reg")));
    return value ? mapDosPath(prefix, *value) : QString();
}

QString gameInstallFolder() {
#ifdef Q_OS_WIN
    for (const auto format : {QSettings::Registry64Format, QSettings::Registry32Format}) {
        const QSettings key(QStringLiteral("HKEY_LOCAL_MACHINE\\") + QLatin1String(GameKeys[0]),
                            format);
        const QString folder = key.value(QLatin1String(ValueName)).toString();
        if (!folder.isEmpty())
            return folder;
    }
    return {};
#else
    const QString prefix = qEnvironmentVariable("WINEPREFIX");
    return wineInstallFolder(prefix.isEmpty() ? QDir::home().filePath(QStringLiteral(".wine"))
                                              : prefix);
#endif
}

} // namespace tarnvik::ui
