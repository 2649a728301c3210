#pragma once
// QtSettingsStore: the settings store kept by QSettings in the platform's
// native per-user format, with the application name as both organisation
// and application, and the section as the group.
#include "platform/settings_store.h"

namespace quillon {

class QtSettingsStore final : public SettingsStore {
public:
    QString read(const QString& app, const QString& section, const QString& key,
                 const QString& defaultValue) override;
    bool write(const QString& app, const QString& section, const QString& key,
               const QString& value, QString* error = nullptr) override;
};

} // namespace quillon
