#pragma once
// MemorySettingsStore: a settings store held in memory for tests. It keeps
// the values and records every read and write with its arguments.
#include "platform/settings_store.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace quillon {

struct SettingsCall {
    QString app;
    QString section;
    QString key;
    QString value; // the value written, or the default passed to a read

    bool operator==(const SettingsCall&) const = default;
};

class MemorySettingsStore final : public SettingsStore {
public:
    QString read(const QString& app, const QString& section, const QString& key,
                 const QString& defaultValue) override;
    // Records the write; stores the value unless writes fail.
    bool write(const QString& app, const QString& section, const QString& key,
               const QString& value, QString* error = nullptr) override;

    // Stores a value as if an earlier run had written it; not recorded.
    void preset(const QString& app, const QString& section, const QString& key,
                const QString& value);
    // The stored value, or none when the key was never written.
    std::optional<QString> value(const QString& app, const QString& section,
                                 const QString& key) const;

    QList<SettingsCall> reads;
    QList<SettingsCall> writes;
    // While true every write fails, as on a disk that refuses the file.
    bool writesFail = false;

private:
    static QString fullKey(const QString& app, const QString& section, const QString& key);

    QMap<QString, QString> m_values;
};

} // namespace quillon
