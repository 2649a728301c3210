/*
 * Opens QFileDialog's open-file dialog over the window dialogParent picks, starting in the given
 * directory with the file name preselected when one is given, and gives back the chosen path,
 * empty when cancelled.
 */
#include "platform/qt/qt_open_file_dialog.h"

#include "platform/qt/dialog_support.h"

#include <QDir>
#include <QFileDialog>

namespace quillon {

QtOpenFileDialog::QtOpenFileDialog(QWidget* parent)
    : m_parent(parent)
{
}

QString QtOpenFileDialog::getOpenFileName(const QStringList& filters,
                                          const QString& startDirectory, const QString& fileName)
{
    // A file name after the directory is preselected by the dialog.
    const QString start =
        fileName.isEmpty() ? startDirectory : QDir(startDirectory).filePath(fileName);
    // Filters are joined with ";;", the separator QFileDialog expects between name filters; the
    // caption stays empty.
    return QFileDialog::getOpenFileName(dialogParent(m_parent), QString(), start,
                                        filters.join(QStringLiteral(";;")));
}

void QtOpenFileDialog::setParentWindow(QWidget* parent)
{
    m_parent = parent;
}

} // namespace quillon
