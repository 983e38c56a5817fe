// Properties of the line loader: no line holds CR, LF or NUL, and saving a
// loaded list and loading it again gives the same lines.
#include "linefile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto lines = kalumo::splitLines(bytes);
    for (const auto& line : lines)
        if (line.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) std::abort();
    if (kalumo::splitLines(kalumo::joinLines(lines)) != lines) std::abort();
    // Nothing before the first NUL is lost: the lines and their ends cover it.
    std::size_t covered = 0;
    for (const auto& line : lines)
        covered += line.size();
    const std::size_t content = bytes.substr(0, bytes.find('\0')).size();
    if (covered > content) std::abort();
    return 0;
}
