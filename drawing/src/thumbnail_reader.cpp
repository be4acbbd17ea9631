#include "drawing/thumbnail_reader.h"

#include <fcntl.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "group_reader.h"
#include "thumbnail_section.h"

namespace drawing {
namespace {

constexpr std::string_view kName = "THUMBNAILIMAGE";

// Where the last `name` of a binary file starts, or npos: a Boyer-Moore-Horspool search run
// backwards from the end, where the section is.
size_t FindLastBinary(std::string_view bytes, std::string_view name) {
    const std::string reversed(name.rbegin(), name.rend());
    const std::boyer_moore_horspool_searcher searcher(reversed.begin(), reversed.end());
    const auto found = std::search(bytes.rbegin(), bytes.rend(), searcher);
    if (found == bytes.rend()) {
        return std::string_view::npos;
    }
    return static_cast<size_t>(bytes.rend() - found) - name.size();
}

// Where the last line of an ASCII file that starts with `name` starts, or npos. The lines are
// walked from the end by their line ends, so the long lines of the thumbnail's hexadecimal
// data cost one vectorised memrchr each.
size_t FindLastLine(std::string_view bytes, std::string_view name) {
    size_t end = bytes.size();
    while (end > 0) {
        const void* nl = memrchr(bytes.data(), '\n', end - 1);
        const size_t start =
            nl ? static_cast<size_t>(static_cast<const char*>(nl) - bytes.data()) + 1 : 0;
        if (bytes.substr(start, name.size()) == name) {
            return start;
        }
        if (start == 0) {
            break;
        }
        end = start;
    }
    return std::string_view::npos;
}

// The start of the line before the one starting at `line`, or npos at the top.
size_t PreviousLine(std::string_view bytes, size_t line) {
    if (line == 0) {
        return std::string_view::npos;
    }
    size_t end = line - 1;  // the '\n' that ends the previous line
    size_t start = end == 0 ? std::string_view::npos : bytes.rfind('\n', end - 1);
    return start == std::string_view::npos ? 0 : start + 1;
}

// Where the (0, SECTION) group before a section name at `at` may start: in ASCII three lines
// up; in binary before the two codes and "SECTION\0" (codes of 2 bytes, or 1 in R12 files).
std::vector<size_t> SectionStarts(std::string_view bytes, size_t at, bool binary) {
    std::vector<size_t> starts;
    if (binary) {
        for (size_t code : {2, 1}) {
            size_t before = 2 * code + 8;
            if (at >= before) {
                starts.push_back(at - before);
            }
        }
        return starts;
    }
    size_t line = at;
    for (int i = 0; i < 3 && line != std::string_view::npos; ++i) {
        line = PreviousLine(bytes, line);
    }
    if (line != std::string_view::npos) {
        starts.push_back(line);
    }
    return starts;
}

bool IsWord(const detail::Group& g, int code, std::string_view word) {
    return g.code == code && detail::TrimValue(g.text) == word;
}

// Reads the thumbnail of a section that starts at `start`; false when none starts there.
bool ReadFrom(std::string_view bytes, size_t start, std::vector<uint8_t>& bitmap) {
    detail::GroupReader in(bytes);
    in.Seek(start);
    detail::Group g;
    if (!in.Next(g) || !IsWord(g, 0, "SECTION") || !in.Next(g) || !IsWord(g, 2, kName)) {
        return false;
    }
    return detail::ReadThumbnailSection(in, bitmap) && in.Next(g) && IsWord(g, 0, "EOF");
}

// The name as a whole value: a line of its own in ASCII, a zero-terminated string in binary.
bool IsWholeValue(std::string_view bytes, size_t at, bool binary) {
    size_t end = at + kName.size();
    if (binary) {
        return end < bytes.size() && bytes[end] == 0;
    }
    if (at == 0 || bytes[at - 1] != '\n') {
        return false;
    }
    while (end < bytes.size() && (bytes[end] == ' ' || bytes[end] == '\t' || bytes[end] == '\r')) {
        ++end;
    }
    return end < bytes.size() && bytes[end] == '\n';
}

}  // namespace

std::optional<std::vector<uint8_t>> ReadDxfThumbnail(std::string_view bytes) {
    const bool binary = detail::GroupReader(bytes).Binary();
    // The last section of the file is the thumbnail's, so its name is the last one found; the
    // name inside a text would not be followed by a whole section and EOF.
    const size_t at = binary ? FindLastBinary(bytes, kName) : FindLastLine(bytes, kName);
    if (at == std::string_view::npos || !IsWholeValue(bytes, at, binary)) {
        return std::nullopt;
    }
    for (size_t start : SectionStarts(bytes, at, binary)) {
        std::vector<uint8_t> bitmap;
        if (ReadFrom(bytes, start, bitmap)) {
            return bitmap;
        }
    }
    return std::nullopt;
}

std::optional<std::vector<uint8_t>> ReadDxfThumbnailFile(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) {
        close(fd);
        return std::nullopt;
    }
    size_t size = static_cast<size_t>(st.st_size);
    void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (map == MAP_FAILED) {
        return std::nullopt;
    }
    auto result = ReadDxfThumbnail(std::string_view(static_cast<const char*>(map), size));
    munmap(map, size);
    return result;
}

}  // namespace drawing
