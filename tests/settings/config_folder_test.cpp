#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include <pwd.h>
#include <unistd.h>

#include "settings/config_folder.h"

using namespace quillow;

namespace {

// Sets an environment variable (unsets it for nullopt) and puts the old
// value back on destruction.
class EnvSetting {
public:
    EnvSetting(const char* name, const std::optional<std::string>& value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~EnvSetting()
    {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    EnvSetting(const EnvSetting&) = delete;
    EnvSetting& operator=(const EnvSetting&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(ConfigFolderTest, prefersAbsoluteXdgThenHomeThenPasswordEntry)
{
    const passwd* entry = ::getpwuid(::getuid());
    ASSERT_NE(entry, nullptr);
    const std::string passwdConfig = std::string(entry->pw_dir) + "/.config";
    const struct {
        std::optional<std::string> xdg, home;
        std::string expected;
    } cases[] = {
        {"/x/cfg", "/h", "/x/cfg"},         {"relative/cfg", "/h", "/h/.config"},       {"", "/h", "/h/.config"},
        {std::nullopt, "/h", "/h/.config"}, {std::nullopt, std::nullopt, passwdConfig}, {"", "", passwdConfig},
    };
    for (const auto& c : cases) {
        EnvSetting xdg("XDG_CONFIG_HOME", c.xdg);
        EnvSetting home("HOME", c.home);
        EXPECT_EQ(configFolder(), c.expected)
            << "XDG_CONFIG_HOME=" << c.xdg.value_or("(unset)") << " HOME=" << c.home.value_or("(unset)");
    }
}

}  // namespace
