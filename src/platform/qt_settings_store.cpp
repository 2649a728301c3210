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

void QtSettingsStore::write(const QString& app, const QString& section, const QString& key,
                            const QString& value)
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, app, app);
    settings.beginGroup(section);
    settings.setValue(key, value);
    settings.endGroup();
    // Written through at once, so a crash later in the run loses nothing.
    settings.sync();
}

} // namespace quillon
