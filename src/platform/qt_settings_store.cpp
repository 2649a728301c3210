#include "platform/qt_settings_store.h"

#include <QSettings>

namespace quillon {

QString QtSettingsStore::read(const QString& app, const QString& section, const QString& key,
                              const QString& defaultValue)
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, app, app);
    settings.beginGroup(section);
    return settings.value(key, defaultValue).toString();
}

bool QtSettingsStore::write(const QString& app, const QString& section, const QString& key,
                            const QString& value, QString* error)
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, app, app);
    settings.beginGroup(section);
    settings.setValue(key, value);
    settings.endGroup();
    // Written through at once, so a crash later in the run loses nothing,
    // and a file that could not be written is known now.
    settings.sync();
    // A FormatError only says that the file read before was damaged; the
    // values are written all the same.
    if (settings.status() != QSettings::AccessError)
        return true;
    if (error) {
        *error = QStringLiteral("Cannot save the settings in %1: the file could not be written")
                     .arg(settings.fileName());
    }
    return false;
}

} // namespace quillon
