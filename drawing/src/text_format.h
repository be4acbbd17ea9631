// The text a reader sees: MTEXT without its formatting codes, TEXT with its %% codes
// replaced.
#pragma once

#include <string>
#include <string_view>

namespace drawing::detail {

// Paragraphs become '\n'; fonts, heights, colours and the like are dropped; stacked fractions
// read "a/b".
std::u16string PlainMText(std::u16string_view text);

// %%c ⌀, %%d °, %%p ±, %%% %; %%u and %%o (underline, overline) are dropped.
std::u16string PlainText(std::u16string_view text);

// The fontconfig family that stands in for a text style's font file.
std::string FontFamily(std::u16string_view font_file);

}  // namespace drawing::detail
