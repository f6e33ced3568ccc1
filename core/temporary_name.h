#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace quillow {

// The names of AtomicFileWriter's temporary files, the same on every
// platform: "." NAME ".tmp-" PID "-" N "-" T beside the target NAME, the
// three numbers decimal.

using NativeName = std::basic_string_view<std::filesystem::path::value_type>;

// The temporary name for `target` of the process `pid`, with the writer's
// counter `n` and the clock's `tick`.
std::filesystem::path temporaryName(const std::filesystem::path& target, std::uint64_t pid, unsigned n,
                                    std::uint64_t tick);

// The process id in the temporary name `name` made for `targetName`, or 0
// when `name` is not of that form or its id is out of range.
std::uint64_t temporaryOwner(NativeName name, NativeName targetName);

}  // namespace quillow
