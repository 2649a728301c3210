/*
 * Helpers that put a ReaderSession into a test state, and the ReaderRig constructor and methods.
 * Each helper writes state fields and then notifies the session view with the matching Change
 * flags, as a real change would. ReaderRig builds a started session in a temporary root, connects
 * the scripted dialogs, sets DejaVu Sans 10 and sizes the main page. Its methods queue the input
 * box answer before calling the command that asks for it.
 */
#include "reader_rig.h"

#include "engine/page_layout.h"
#include "engine/pagination.h"
#include "test_support.h"

#include <QDir>

namespace quillon::test {

void setBookFlags(ReaderSession& session, const BookFlags& flags)
{
    BookState& book = session.book();
    book.BookIsOpen = flags.open;
    book.BookIsListed = flags.listed;
    book.IndexIsLoaded = flags.indexLoaded;
    session.pages().PageCount = flags.pageCount;
    // Without this notify, observers such as RecordingView would not see the new flags.
    session.view().notify(Change::Book | Change::Pages);
}

void setLoadRunning(ReaderSession& session, bool running)
{
    session.pages().LoadRunning = running;
    session.view().notify(Change::Busy);
}

bool addBookmark(ReaderSession& session, ScriptedInputBox& input, const QString& name, qint32 page,
                 qint32 position)
{
    // The answer must be queued before AddToBookmarkList, which takes the bookmark name from the
    // input box.
    input.queueAnswer(name);
    return session.bookmarkList().AddToBookmarkList(page, position);
}

ReaderRig::ReaderRig()
    : ReaderRig(QString())
{
}

// root is declared before programDirectory and session, so its path exists here, and session is
// built with the chosen directory.
ReaderRig::ReaderRig(const QString& sharedProgramDirectory)
    : programDirectory(sharedProgramDirectory.isEmpty() ? root.filePath(QStringLiteral("program"))
                                                        : sharedProgramDirectory)
{
    // The session is started before the dialogs are attached and the font is set.
    session.start();
    session.useDialogs(&shelfDialog, &moveCopy);
    QDir(root.path()).mkpath(QStringLiteral("elsewhere"));
    DisplayFont dejaVu;
    dejaVu.name = QStringLiteral("DejaVu Sans");
    dejaVu.size = 10;
    session.setDisplayFont(dejaVu);
    // The page height is 25 line heights of the display font just set, and the width is 360.
    view.setMainPage(QSizeF(360, 25 * pageLineHeight(font.font())));
}

QString ReaderRig::elsewhere(const QString& name, const QByteArray& bytes)
{
    const QString path = root.filePath(QStringLiteral("elsewhere/") + name);
    writeFile(path, bytes);
    return path;
}

AddToShelfResult ReaderRig::addToShelf(const QString& title)
{
    platform.inputBox.queueAnswer(title);
    return session.addToShelf();
}

bool ReaderRig::openListedBook(const QByteArray& text, const QString& title)
{
    const QString path = directories.BooksDirectory + QStringLiteral("story.txt");
    // Short-circuits: a failed write or open skips the shelf step, and any result other than Added
    // counts as failure.
    return writeFile(path, text) && session.openBook(path) && addToShelf(title) == AddToShelfResult::Added;
}

QString ReaderRig::openLongListedBookAtPage41()
{
    QByteArray text;
    for (int i = 0; i < 2000; ++i)
        text += "Sentence " + QByteArray::number(i) + " of a book that runs over many spreads.\r\n";
    if (!openListedBook(text, QStringLiteral("Story")))
        return {};
    qint32 page = 41;
    display.DisplayPages(page);
    // Index 40 is page 41, since PageArray is zero-based; the first four characters of the stored
    // text are skipped.
    return pages.PageArray[40].mid(4, 40);
}

void ReaderRig::openPages(const QStringList& bookTexts)
{
    pages.PageArray.clear();
    for (qsizetype i = 0; i < bookTexts.size(); ++i)
        pages.PageArray.append(storedPageText(bookTexts.at(i), pages.SpaceString, qint32(i) + 1));
    // The count is narrowed to qint16, so this assumes fewer than 32768 pages.
    pages.PageCount = qint16(pages.PageArray.size());
    book.BookIsOpen = true;
    session.view().notify(Change::Book | Change::Pages);
    display.showSpreadOf(1);
}

} // namespace quillon::test
