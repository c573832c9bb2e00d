#pragma once

#include <string>

namespace platform {

// Per-user text values by application, section and key. Names are compared without regard to
// letter case; a read of a missing value gives the caller's default.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual std::string GetSetting(const std::string& application, const std::string& section,
                                   const std::string& key, const std::string& defaultValue) const = 0;
    virtual void SaveSetting(const std::string& application, const std::string& section,
                             const std::string& key, const std::string& value) = 0;
};

// One INI file per application under a configuration folder (the user's own by default).
class IniSettingsStore final : public SettingsStore {
public:
    // folder empty: the desktop's per-user configuration folder.
    explicit IniSettingsStore(std::string folder = {});
    std::string GetSetting(const std::string& application, const std::string& section,
                           const std::string& key, const std::string& defaultValue) const override;
    void SaveSetting(const std::string& application, const std::string& section,
                     const std::string& key, const std::string& value) override;

private:
    std::string FileFor(const std::string& application) const;
    std::string folder_;
};

}  // namespace platform
