#include "text_format.h"

#include "win/draw_text.h"

namespace gdi {
namespace {

// Removes prefix ampersands: "&&" is one "&", "&x" underlines x. Answers the index of the
// underlined character in the result, or -1.
std::u16string StripPrefixes(std::u16string_view text, int* underline) {
    std::u16string out;
    out.reserve(text.size());
    *underline = -1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != u'&') {
                *underline = static_cast<int>(out.size());
            }
        } else if (text[i] == u'&') {
            continue;  // a trailing ampersand shows nothing
        }
        out.push_back(text[i]);
    }
    return out;
}

bool IsBreakSpace(char16_t c) {
    return c == u' ' || c == u'\t';
}

// Splits a paragraph into lines no wider than max_width, breaking after spaces; a word wider
// than the line stays whole on a line of its own. Spaces at a break are dropped.
std::vector<std::pair<std::size_t, std::size_t>> WrapParagraph(std::u16string_view text,
                                                               std::size_t offset, int max_width,
                                                               const WidthMeasure& width) {
    std::vector<std::pair<std::size_t, std::size_t>> lines;  // (start, length) in the text
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;  // the end of the longest fitting run of whole words
        std::size_t scan = start;
        while (scan < text.size()) {
            std::size_t word_end = scan;
            while (word_end < text.size() && IsBreakSpace(text[word_end])) {
                ++word_end;
            }
            while (word_end < text.size() && !IsBreakSpace(text[word_end])) {
                ++word_end;
            }
            if (end != start && width(text.substr(start, word_end - start)) > max_width) {
                break;
            }
            end = word_end;
            scan = word_end;
        }
        std::size_t length = end - start;
        while (length > 0 && IsBreakSpace(text[start + length - 1])) {
            --length;
        }
        lines.emplace_back(offset + start, length);
        start = end;
        while (start < text.size() && IsBreakSpace(text[start])) {
            ++start;
        }
    }
    if (lines.empty()) {
        lines.emplace_back(offset, 0);
    }
    return lines;
}

// The longest prefix length n for which text[0, n) + suffix fits, choosing only among the
// lengths `allowed` accepts. Widths grow with the length. With prefix widths the candidates
// are judged from one shaping (the sum of the prefix's and the suffix's widths) and the choice
// is then checked exactly; otherwise a binary search measures each probe.
template <typename Allowed>
std::size_t LongestFittingPrefix(std::u16string_view text, std::u16string_view suffix,
                                 int max_width, const WidthMeasure& width, Allowed allowed) {
    std::vector<std::size_t> candidates;
    for (std::size_t n = 0; n <= text.size(); ++n) {
        if (allowed(n)) {
            candidates.push_back(n);
        }
    }
    auto exact_fits = [&](std::size_t n) {
        std::u16string trial(text.substr(0, n));
        trial += suffix;
        return width(trial) <= max_width;
    };
    if (width.prefix_widths) {
        std::vector<int> positions = width.prefix_widths(text);
        int suffix_width = width(suffix);
        std::size_t i = candidates.size();
        while (i > 0 && positions[candidates[i - 1]] + suffix_width > max_width) {
            --i;
        }
        while (i > 0 && !exact_fits(candidates[i - 1])) {
            --i;  // kerning across the cut can add a pixel
        }
        return i == 0 ? 0 : candidates[i - 1];
    }
    std::size_t lo = 0, hi = candidates.size();  // candidates[lo - 1] fits
    while (lo < hi) {
        std::size_t mid = (lo + hi) / 2;
        if (exact_fits(candidates[mid])) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return lo == 0 ? 0 : candidates[lo - 1];
}

bool IsLowSurrogate(char16_t c) {
    return (c & 0xFC00) == 0xDC00;
}

}  // namespace

std::u16string EndEllipsis(std::u16string_view text, int max_width, const WidthMeasure& width) {
    if (width(text) <= max_width) {
        return std::u16string(text);
    }
    std::size_t n = LongestFittingPrefix(text, kEllipsis, max_width, width, [&](std::size_t k) {
        return k == text.size() || !IsLowSurrogate(text[k]);
    });
    return std::u16string(text.substr(0, n)) + std::u16string(kEllipsis);
}

std::u16string WordEllipsis(std::u16string_view text, int max_width, const WidthMeasure& width) {
    if (width(text) <= max_width) {
        return std::u16string(text);
    }
    // Cut at the end of a word (before a space); when not even the first word fits, cut
    // inside it.
    std::size_t n = LongestFittingPrefix(text, kEllipsis, max_width, width, [&](std::size_t k) {
        return k > 0 && k < text.size() && IsBreakSpace(text[k]) && !IsBreakSpace(text[k - 1]);
    });
    if (n == 0) {
        return EndEllipsis(text, max_width, width);
    }
    return std::u16string(text.substr(0, n)) + std::u16string(kEllipsis);
}

std::u16string PathEllipsis(std::u16string_view text, int max_width, const WidthMeasure& width) {
    if (width(text) <= max_width) {
        return std::u16string(text);
    }
    std::size_t last = text.rfind(u'\\');
    if (last == std::u16string_view::npos || last == 0) {
        return std::u16string(text);  // nothing before a last component to shorten
    }
    std::u16string_view head = text.substr(0, last);
    std::u16string_view tail = text.substr(last);
    std::u16string suffix(kEllipsis);
    suffix += tail;
    // head[0, n) + "..." + tail, with n as large as fits.
    std::size_t lo = LongestFittingPrefix(head, suffix, max_width, width, [&](std::size_t k) {
        return k == head.size() || !IsLowSurrogate(head[k]);
    });
    return std::u16string(head.substr(0, lo)) + suffix;
}

FormattedText FormatText(std::u16string_view source, UINT format, int max_width,
                         const WidthMeasure& width) {
    FormattedText out;
    int underline = -1;
    std::u16string text =
        (format & DT_NOPREFIX) ? std::u16string(source) : StripPrefixes(source, &underline);
    if (format & DT_HIDEPREFIX) {
        underline = -1;
    }

    // Paragraphs: the whole text on one line, or split at CR, LF and CR LF.
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    if (format & DT_SINGLELINE) {
        spans.emplace_back(0, text.size());
    } else {
        std::size_t start = 0;
        for (std::size_t i = 0; i <= text.size(); ++i) {
            if (i == text.size() || text[i] == u'\r' || text[i] == u'\n') {
                std::size_t length = i - start;
                if (format & DT_WORDBREAK) {
                    auto wrapped = WrapParagraph(std::u16string_view(text).substr(start, length),
                                                 start, max_width, width);
                    spans.insert(spans.end(), wrapped.begin(), wrapped.end());
                } else {
                    spans.emplace_back(start, length);
                }
                if (i < text.size() && text[i] == u'\r' && i + 1 < text.size() &&
                    text[i + 1] == u'\n') {
                    ++i;
                }
                start = i + 1;
            }
        }
    }

    UINT ellipsis = format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS);
    for (auto [start, length] : spans) {
        TextLine line;
        line.text = text.substr(start, length);
        if (format & DT_SINGLELINE) {
            // Line breaks do not break a single line; they are left out.
            std::erase_if(line.text, [](char16_t c) { return c == u'\r' || c == u'\n'; });
        }
        if (underline >= static_cast<int>(start) && underline < static_cast<int>(start + length)) {
            line.underline = underline - static_cast<int>(start);
        }
        if (ellipsis && width(line.text) > max_width) {
            std::u16string shortened = line.text;
            if ((format & DT_PATH_ELLIPSIS) && shortened.find(u'\\') != std::u16string::npos) {
                std::u16string before = shortened;
                shortened = PathEllipsis(shortened, max_width, width);
                if (line.underline >= 0) {
                    // Characters before the cut keep their place; those after it shift.
                    std::size_t last = before.rfind(u'\\');
                    std::size_t kept = shortened.size() - kEllipsis.size() - (before.size() - last);
                    if (static_cast<std::size_t>(line.underline) >= last) {
                        line.underline +=
                            static_cast<int>(shortened.size()) - static_cast<int>(before.size());
                    } else if (static_cast<std::size_t>(line.underline) >= kept) {
                        line.underline = -1;
                    }
                }
            }
            if (width(shortened) > max_width) {
                if (format & DT_WORD_ELLIPSIS) {
                    shortened = WordEllipsis(shortened, max_width, width);
                } else if ((format & DT_END_ELLIPSIS) || !(format & DT_PATH_ELLIPSIS) ||
                           shortened.find(u'\\') == std::u16string::npos) {
                    shortened = EndEllipsis(shortened, max_width, width);
                }
                if (line.underline >= static_cast<int>(shortened.size() - kEllipsis.size())) {
                    line.underline = -1;
                }
            }
            if (shortened != line.text) {
                out.shortened = true;
                line.text = std::move(shortened);
            }
        }
        line.width = width(line.text);
        out.lines.push_back(std::move(line));
    }
    if (!out.lines.empty()) {
        out.modified = out.lines.front().text;
    }
    return out;
}

}  // namespace gdi
