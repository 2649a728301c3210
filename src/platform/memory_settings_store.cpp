/*
 * Keeps settings in a map whose key is app, section and key joined into one string. read and write
 * log each call before acting; preset and value work on the map without logging. A write stores
 * its value through preset only while writesFail is false, so a failed write leaves any earlier
 * value in place.
 */
#include "platform/memory_settings_store.h"

namespace quillon {

QString MemorySettingsStore::read(const QString& app, const QString& section, const QString& key,
                                  const QString& defaultValue)
{
    reads.append({app, section, key, defaultValue});
    // A key never written reads as defaultValue, and the logged read keeps that default.
    return value(app, section, key).value_or(defaultValue);
}

bool MemorySettingsStore::write(const QString& app, const QString& section, const QString& key,
                                const QString& value, QString* error)
{
    writes.append({app, section, key, value});
    if (writesFail) {
        if (error)
            *error = QStringLiteral("Cannot save the settings of %1: injected failure").arg(app);
        return false;
    }
    preset(app, section, key, value);
    return true;
}

void MemorySettingsStore::preset(const QString& app, const QString& section, const QString& key,
                                 const QString& value)
{
    m_values.insert(fullKey(app, section, key), value);
}

std::optional<QString> MemorySettingsStore::value(const QString& app, const QString& section,
                                                  const QString& key) const
{
    const auto found = m_values.constFind(fullKey(app, section, key));
    if (found == m_values.constEnd())
        return std::nullopt;
    return *found;
}

QString MemorySettingsStore::fullKey(const QString& app, const QString& section,
                                     const QString& key)
{
    // The parts are joined with a character no name contains.
    const QChar separator(u'\x1f');
    // The separator keeps ("ab", "c", k) and ("a", "bc", k) apart, since plain joining would give
    // both the same key.
    return app + separator + section + separator + key;
}

} // namespace quillon
