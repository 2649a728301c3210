#pragma once
// The program's directories and the files at fixed places in them, set once
// at start-up and fixed for the run. Every path ends without doubt about its
// separator: directories end with "/".
#include <QString>

namespace quillon {

struct Directories {
    QString ProgramDirectory; // holds data/, books/, temp/ and the help files
    QString DataDirectory;    // the bookshelf list and the preference files
    QString BooksDirectory;   // books moved or copied in, converted books
    QString TempDirectory;
    QString TempFilePath;     // data/temp.tmp: a name no preference file may take
    QString ShelfFilePath;    // the bookshelf list: data/Book.prf
    QString HelpFilePath;     // the program's help file: Quillon.HLP
    QString OpenDialogDirectory; // where the open-file dialog starts
};

} // namespace quillon
