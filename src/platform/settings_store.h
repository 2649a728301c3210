#pragma once
// SettingsStore: the per-user store of the program's few settings. Values
// are text, filed under an application name, a section and a key.
#include <QString>

namespace quillon {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // Returns the stored value, or defaultValue when the key has none.
    virtual QString read(const QString& app, const QString& section, const QString& key,
                         const QString& defaultValue) = 0;

    // Stores value under the key; false when it could not be stored, and
    // *error (when given) then names the store's file and the cause.
    virtual bool write(const QString& app, const QString& section, const QString& key,
                       const QString& value, QString* error = nullptr) = 0;
};

} // namespace quillon
