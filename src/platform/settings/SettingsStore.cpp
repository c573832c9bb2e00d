/*
 * Keeps text settings in INI files, one for each application name. Reads and writes both build the
 * path with FileFor and the entry name with Fold, so they meet whatever the letter case. Each call
 * opens its own QSettings, and no values are held between calls.
 */
#include "platform/settings/SettingsStore.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace platform {

namespace {
// QSettings compares names with case; the store folds them so "SONVELD" and "Sonveld" meet.
QString Fold(const std::string& name) { return QString::fromStdString(name).toLower(); }
}  // namespace

IniSettingsStore::IniSettingsStore(std::string folder) : folder_(std::move(folder))
{
    if (folder_.empty())
        folder_ = (QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/sonveld").toStdString();
}

std::string IniSettingsStore::FileFor(const std::string& application) const
{
    return folder_ + "/" + Fold(application).toStdString() + ".ini";
}

std::string IniSettingsStore::GetSetting(const std::string& application, const std::string& section,
                                         const std::string& key, const std::string& defaultValue) const
{
    QSettings ini(QString::fromStdString(FileFor(application)), QSettings::IniFormat);
    // The slash makes the section an INI group: "Main" and "Left" are looked up as "main/left".
    const QVariant value = ini.value(Fold(section) + "/" + Fold(key));
    // Validity is tested rather than emptiness, so a stored empty text is returned as it is and
    // does not become the default.
    return value.isValid() ? value.toString().toStdString() : defaultValue;
}

void IniSettingsStore::SaveSetting(const std::string& application, const std::string& section,
                                   const std::string& key, const std::string& value)
{
    QDir().mkpath(QString::fromStdString(folder_));
    QSettings ini(QString::fromStdString(FileFor(application)), QSettings::IniFormat);
    ini.setValue(Fold(section) + "/" + Fold(key), QString::fromStdString(value));
    ini.sync();
}

}  // namespace platform
