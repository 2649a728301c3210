#include "library/directory_setup.h"

#include "engine/book_reader.h"
#include "library/settings.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

// Resources of a static library are registered by hand, from the global
// namespace, before the first read.
static void initCoreResources()
{
    Q_INIT_RESOURCE(core);
}

namespace quillon {

namespace {

bool isSeparator(QChar character)
{
    return character == u'/' || character == u'\\';
}

// The directory the program runs in when no usable one is stored.
QString fallbackDirectory(FileSystem& files, const QString& defaultDirectory)
{
    QString directory = QDir::fromNativeSeparators(defaultDirectory);
    if (directory.isEmpty())
        directory = files.currentDirectory();
    // An empty text would put the program's directories at the file system's
    // root once a "/" is appended; the working directory is the safe place.
    if (directory.isEmpty())
        directory = QStringLiteral(".");
    return directory;
}

// directory with exactly the separator it needs at its end.
QString withSeparator(const QString& directory)
{
    if (!directory.isEmpty() && isSeparator(directory.back()))
        return directory;
    return directory + u'/';
}

// Makes directory when it is missing or holds no files; the program goes on
// whatever the outcome. True when the directory was found without files.
bool makeDirectoryWhenEmpty(FileSystem& files, const QString& directory)
{
    if (files.directoryHasFiles(directory))
        return false;
    files.makeDirectory(directory);
    return true;
}

} // namespace

void setDataDirectory(Directories& directories, const QString& dataDirectory)
{
    directories.DataDirectory = dataDirectory;
    if (!directories.DataDirectory.endsWith(u'/'))
        directories.DataDirectory += u'/';
    directories.TempFilePath = directories.DataDirectory + TempFileName;
    directories.ShelfFilePath = directories.DataDirectory + ShelfFileName;
}

QString GetShortName(const QString& InString)
{
    QString name = fileNameOf(InString);
    const qsizetype lastDot = name.lastIndexOf(u'.');
    if (lastDot >= 0)
        name.truncate(lastDot);
    return name;
}

QString defaultProgramDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QByteArray builtInHelpText()
{
    initCoreResources();
    QFile help(QStringLiteral(":/core/Quillon.HLP"));
    return help.open(QIODevice::ReadOnly) ? help.readAll() : QByteArray();
}

QUrl builtInHelpUrl()
{
    initCoreResources();
    return QUrl(QStringLiteral("qrc:/core/Quillon.HLP"));
}

QByteArray readingGuideText()
{
    initCoreResources();
    QFile guide(QStringLiteral(":/core/helpfile.txt"));
    if (!guide.open(QIODevice::ReadOnly))
        return {};
    QByteArray text = guide.readAll();
    text.replace("\r", "");
    if (!text.isEmpty() && !text.endsWith('\n'))
        text.append('\n');
    text.replace("\n", "\r\n");
    return text;
}

namespace {

// A stored directory is kept only while its bookshelf list is there.
bool isUsableStoredDirectory(FileSystem& files, const QString& stored)
{
    return !stored.isEmpty() && files.exists(withSeparator(stored) + DataSubdirectory + ShelfFileName);
}

} // namespace

QString ProgramDirectoryOfRun(SettingsStore& settings, FileSystem& files, const QString& defaultDirectory)
{
    const QString stored = settings.read(SettingsAppName, SettingsSection, StartupDirectoryKey, QString());
    return isUsableStoredDirectory(files, stored) ? stored : fallbackDirectory(files, defaultDirectory);
}

Directories DirectorySetup(SettingsStore& settings, FileSystem& files,
                           const QString& defaultDirectory)
{
    QString startupDirectory =
        settings.read(SettingsAppName, SettingsSection, StartupDirectoryKey, QString());
    if (!isUsableStoredDirectory(files, startupDirectory)) {
        startupDirectory = fallbackDirectory(files, defaultDirectory);
        settings.write(SettingsAppName, SettingsSection, StartupDirectoryKey, startupDirectory);
    }

    Directories directories;
    directories.ProgramDirectory = withSeparator(startupDirectory);
    directories.DataDirectory = directories.ProgramDirectory + DataSubdirectory;
    directories.BooksDirectory = directories.ProgramDirectory + BooksSubdirectory;
    directories.TempDirectory = directories.ProgramDirectory + TempSubdirectory;
    directories.HelpFilePath = directories.ProgramDirectory + HelpFileName;

    makeDirectoryWhenEmpty(files, directories.DataDirectory);
    makeDirectoryWhenEmpty(files, directories.TempDirectory);

    // The help window shows the help file from the program directory; a
    // missing one is replaced by the built-in copy.
    if (!files.exists(directories.HelpFilePath)) {
        const QByteArray help = builtInHelpText();
        if (!help.isEmpty())
            files.replaceFileAtomically(directories.HelpFilePath, help, nullptr);
    }

    // The shipped guide goes beside the program's other files first, so that
    // a books directory without books always gets one to open.
    const QString guide = directories.ProgramDirectory + GuideFileName;
    if (!files.exists(guide)) {
        const QByteArray text = readingGuideText();
        if (!text.isEmpty())
            files.replaceFileAtomically(guide, text, nullptr);
    }

    if (makeDirectoryWhenEmpty(files, directories.BooksDirectory) && files.exists(guide))
        files.copyFile(guide, directories.BooksDirectory + GuideFileName);

    setDataDirectory(directories, directories.DataDirectory);
    directories.OpenDialogDirectory = directories.BooksDirectory;
    return directories;
}

} // namespace quillon
