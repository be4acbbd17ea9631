// Where a compile error happened and what it was: reported as "file:line: message".
#pragma once

#include <stdexcept>
#include <string>

namespace vrrc {

struct SourcePlace {
    std::string file;
    int line = 0;
    std::string Text() const { return file + ":" + std::to_string(line); }
};

// The compiler stops at the first error: it is thrown up to main, which prints it.
class CompileError : public std::runtime_error {
public:
    CompileError(const SourcePlace& place, const std::string& message)
        : std::runtime_error(place.Text() + ": " + message) {}
};

}  // namespace vrrc
