#pragma once
// The whole program as the window suites start it: the start sequence, then
// the main window in its normal state at 800 x 600 on the screen; and a
// generated book opened in it.
#include "program/application.h"

#include "book_generator.h"
#include "test_support.h"

#include <QApplication>
#include <QTest>

namespace quillon::test {

// True once the main window is exposed.
inline bool startProgram(QuillonApp& app)
{
    QApplication::setQuitOnLastWindowClosed(false);
    app.start();
    app.mainWindow().showNormal();
    app.mainWindow().resize(800, 600);
    return QTest::qWaitForWindowExposed(&app.mainWindow());
}

// Writes a generated book of about `bytes` bytes as `name` in the books
// directory, where opening it asks nothing, and opens it. True when it was
// opened.
inline bool openGeneratedBook(QuillonApp& app, const QString& name, qsizetype bytes)
{
    BookShape shape;
    shape.targetBytes = bytes;
    const QString path = app.directories().BooksDirectory + name;
    return writeFile(path, generateBook(shape)) && app.openBook(path);
}

} // namespace quillon::test
