#include "reader_rig.h"

#include "engine/page_layout.h"
#include "index/index_loading.h"
#include "library/directory_setup.h"
#include "library/preference_file.h"
#include "test_support.h"

#include <QDir>

namespace quillon::test {

ReaderRig::ReaderRig()
{
    directories = DirectorySetup(platform.settingsStore, platform.fileSystem, root.filePath(QStringLiteral("program")));
    QDir(root.path()).mkpath(QStringLiteral("elsewhere"));
    font.name = QStringLiteral("DejaVu Sans");
    font.size = 10;
    view.mainPage = QSizeF(360, 25 * pageLineHeight(font.font()));
    pagination.setReopen([this](const QString& path, qint16 type, bool changeFonts) {
        return loader.LoadBookWithPreferences(path, type, changeFonts);
    });
    hooks.readBookPreferences = [this](bool changeFonts) { GetBookPreferences(changeFonts, context); };
    hooks.setButtonState = [this](int element, bool enable) { buttonStates.append({element, enable}); };
    hooks.showBookCaption = [this] { captions.append(bookCaption(context)); };
    hooks.clearIndexLists = [this] { index.IndexList.clear(); };
    hooks.loadPreviousIndex = [this] { LoadPreviousIndex(context, index); };
    closeSteps.rememberReadingPosition = [this] { pagination.RememberReadingPosition(); };
    closeSteps.clearReadingDisplay = [this] { view.clearMainPages(); };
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
    AddToShelfSteps steps;
    steps.RememberReadingPosition = [this] { pagination.RememberReadingPosition(); };
    return AddItToTheList(context, platform.inputBox, platform.messageBox, steps);
}

} // namespace quillon::test
