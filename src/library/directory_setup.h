#pragma once
// Finds the program directory at start-up, derives the program's paths from
// it and creates what a first run lacks: the data, books and temp
// directories and a first book to read, the guide "helpfile.txt". Also
// GetShortName, the bare file name shown or offered as a title.
//
// Every file operation goes through FileSystem and every failure is ignored:
// the paths are always set, and an operation that later needs a directory
// that could not be made fails where it happens.
#include "library/directories.h"
#include "platform/file_system.h"
#include "platform/settings_store.h"

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>
#include <QUrl>

namespace quillon {

// The subdirectories of the program directory, and the files at fixed
// places in them, each with its one spelling.
inline constexpr QLatin1StringView DataSubdirectory{"data/"};
inline constexpr QLatin1StringView BooksSubdirectory{"books/"};
inline constexpr QLatin1StringView TempSubdirectory{"temp/"};
inline constexpr QLatin1StringView TempFileName{"temp.tmp"};
inline constexpr QLatin1StringView ShelfFileName{"Book.prf"};
inline constexpr QLatin1StringView HelpFileName{"Quillon.HLP"};
inline constexpr QLatin1StringView GuideFileName{"helpfile.txt"};

// The file name of a path without its directory and without its last
// extension: "C:\books\My.Story.txt" gives "My.Story". Both "/" and "\"
// separate directories.
QString GetShortName(const QString& InString);

// Sets DataDirectory (ending with "/") and the scratch and bookshelf list
// files in it.
void setDataDirectory(Directories& directories, const QString& dataDirectory);

// Where a first run puts the program directory: the per-user application
// data directory, which QCoreApplication's organisation and application
// names decide. Empty when the platform has none.
QString defaultProgramDirectory();

// The guide to reading with Quillon that the program ships, as it is placed
// in the program directory: UTF-8, every line ended by CR LF.
QByteArray readingGuideText();

// The built-in help file: an HTML document whose topics are the anchors
// "context-N" of the help contexts.
QByteArray builtInHelpText();
// Where the program carries that file, for a viewer that reads it from
// there ("qrc:/core/Quillon.HLP"); nothing is written anywhere.
QUrl builtInHelpUrl();

// The program directory a run uses, worked out without writing anything:
// the directory stored under "StartupDirectory" while its "data/Book.prf"
// exists; otherwise defaultDirectory (or, when that is empty, the process's
// current directory).
QString ProgramDirectoryOfRun(SettingsStore& settings, FileSystem& files, const QString& defaultDirectory);

// Works out the program directory and every path under it, and creates the
// directories and files that are missing. The directory stored under
// "StartupDirectory" is used while its "data/Book.prf" exists; otherwise
// defaultDirectory (or, when that is empty, the process's current
// directory) takes its place and is stored.
Directories DirectorySetup(SettingsStore& settings, FileSystem& files,
                           const QString& defaultDirectory);

} // namespace quillon
