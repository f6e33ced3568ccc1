#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

#include <cstdlib>
#ifdef _WIN32
#include <random>
#endif

namespace quillow::testing {

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes.
class TempDir {
public:
    TempDir()
    {
#ifdef _WIN32
        // No mkdtemp: a random name, taken only if it was free.
        std::random_device seed;
        for (int attempt = 0; attempt < 100 && m_path.empty(); ++attempt) {
            const auto name = std::filesystem::temp_directory_path() / ("quillow-test-" + std::to_string(seed()));
            if (std::filesystem::create_directory(name))
                m_path = name;
        }
        if (m_path.empty())
            throw std::runtime_error("no fresh temporary folder");
#else
        std::string pattern = (std::filesystem::temp_directory_path() / "quillow-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
#endif
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const
    {
        return m_path;
    }
    std::filesystem::path operator/(std::string_view name) const
    {
        return m_path / name;
    }

    // Writes `bytes` to `name` in this folder and returns its path.
    std::filesystem::path write(std::string_view name, std::string_view bytes) const
    {
        auto file = m_path / name;
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }

    static std::string read(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path m_path;
};

}  // namespace quillow::testing
