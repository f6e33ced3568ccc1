// Writes the program folder as programFolder() finds it, in the system's
// own form (bytes on POSIX, UTF-16 on Windows), into the file
// "reported-folder" in that folder, for program_folder_test.cpp.
#include <fstream>

#include "core/program_folder.h"

int main()
{
    const std::filesystem::path folder = quillow::programFolder();
    if (folder.empty())
        return 2;
    const auto& name = folder.native();
    std::ofstream out(folder / "reported-folder", std::ios::binary);
    out.write(reinterpret_cast<const char*>(name.data()), static_cast<std::streamsize>(name.size() * sizeof(name[0])));
    return out.good() ? 0 : 3;
}
