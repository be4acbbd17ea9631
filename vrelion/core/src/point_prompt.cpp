// vredGetPoint: a point typed at the command line, absolute ("x,y", "x,y,z") or relative to a
// base point ("@dx,dy", "@dx,dy,dz"). Numbers are read with std::from_chars, so no locale
// changes what a point means; infinities and NaN are not points.
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "base/text.h"
#include "host_state.h"
#include "vrelion/ed_functions.h"

namespace vrelion {
namespace {

enum class PointError { kNone, kNotAPoint, kNoBase };

// The result is a view into the caller's text and lives no longer than that text.
std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::optional<double> ParseNumber(std::string_view text) {
    text = Trim(text);
    // std::from_chars takes a leading minus but no plus, so "+2" has its sign removed first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, which refuses "4x". "nan" and "inf" do parse and are caught
    // by isfinite, while "1e999" fails as out of range.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Writes result only when it answers kNone, so a refused answer leaves the caller's point alone.
PointError ParsePoint(std::u16string_view answer, const double* base, double result[3]) {
    // Trim only views the converted temporary, so the copy into text has to be made within this
    // statement.
    std::string text(Trim(base::Utf16ToUtf8(answer)));
    const bool relative = !text.empty() && text.front() == '@';
    if (relative)
        text.erase(0, 1);
    std::vector<std::string_view> parts;
    std::string_view rest = text;
    // The parts are views into text, which must not change from here on. Empty parts are kept:
    // "3,,4" gives "3", "" and "4", and the empty one is refused as a number.
    for (std::size_t comma; (comma = rest.find(',')) != std::string_view::npos;) {
        parts.push_back(rest.substr(0, comma));
        rest.remove_prefix(comma + 1);
    }
    parts.push_back(rest);
    if (parts.size() < 2 || parts.size() > 3)
        return PointError::kNotAPoint;
    // A missing z stays 0, so "3,4" is (3, 4, 0), and "@1,1" from the base (10, 20, 30) is (11,
    // 21, 30).
    double point[3] = {0, 0, 0};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::optional<double> number = ParseNumber(parts[i]);
        if (!number)
            return PointError::kNotAPoint;
        point[i] = *number;
    }
    // Checked after the numbers, so a malformed "@" answer counts as no point even when the base
    // is missing too.
    if (relative) {
        if (!base)
            return PointError::kNoBase;
        for (int i = 0; i < 3; ++i)
            point[i] += base[i];
        // Two finite numbers can add up to infinity, as 1e308 + 1e308 does.
        if (!std::isfinite(point[0]) || !std::isfinite(point[1]) || !std::isfinite(point[2]))
            return PointError::kNotAPoint;
    }
    std::copy(point, point + 3, result);
    return PointError::kNone;
}

}  // namespace
}  // namespace vrelion

// Asks until an answer parses or the command line gives a status other than RTNORM, which is
// passed on with result untouched. base may be null; then "@" answers are refused.
int vredGetPoint(const double* base, const WCHAR* prompt, double result[3]) {
    auto* host = vrelion::CurrentState();
    if (!host || !result)
        return RTERROR;
    for (;;) {
        std::u16string answer;
        const int status = host->command_line.GetString(true, prompt ? prompt : u"", &answer,
                                                        vrelion::CommandLine::kMaxLineLength);
        if (status != RTNORM)
            return status;
        switch (vrelion::ParsePoint(answer, base, result)) {
            case vrelion::PointError::kNone:
                return RTNORM;
            case vrelion::PointError::kNoBase:
                host->command_line.Print(
                    u"There is no base point for @: enter the point as x,y or x,y,z.\n");
                break;
            case vrelion::PointError::kNotAPoint:
                // The "@" form is offered only when there is a base to add it to.
                host->command_line.Print(
                    u"Enter a point as x,y or x,y,z" +
                    std::u16string(base ? u", or @dx,dy from the base point" : u"") + u".\n");
                break;
        }
    }
}
