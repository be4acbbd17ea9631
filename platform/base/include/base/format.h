// printf-style formatting into UTF-16, with the Windows run-time's conversions.
//
// Conversions: %s (a const WCHAR*; null prints "(null)"), %c (a WCHAR, passed as int since
// char16_t promotes to int through "..."), %d %i %u %x %X, and %%. Size prefixes follow the
// Windows model, where long is 32 bits: %ld %lu %lx read 32-bit values, %lld %I64d %I64u
// %I64x read 64-bit ones, %I32d reads 32 bits, and %Id %Iu %Ix read pointer-sized ones
// (intptr_t / uintptr_t). Flags - 0 + space #, a width and a precision, each of which may be
// * (an int argument; a negative width means left-justified, a negative precision none).
//
// A conversion outside this list (floating point, %p, %n, %S among them) is copied to the
// output as written and reads no argument, so that a stray '%' in a text cannot make the
// formatter read arguments that were never passed.
#pragma once

#include <cstdarg>
#include <string>

#include "base/types.h"

namespace base {

std::u16string Format(const WCHAR* format, ...);
std::u16string FormatV(const WCHAR* format, va_list arguments);

// Writes at most size - 1 characters and always a terminating null (when size > 0). Returns
// the number of characters written without the null, or -1 when the text was cut short (a
// surrogate pair is never split) or size is 0.
int FormatTo(WCHAR* buffer, std::size_t size, const WCHAR* format, ...);
int FormatToV(WCHAR* buffer, std::size_t size, const WCHAR* format, va_list arguments);

// The largest output of wsprintfW, including the null, as on Windows.
inline constexpr std::size_t kWsprintfMaxChars = 1024;

}  // namespace base

// The Windows calls: a result longer than kWsprintfMaxChars - 1 characters is cut there.
// They return the number of characters written without the null.
int wsprintfW(LPWSTR buffer, LPCWSTR format, ...);
int wvsprintfW(LPWSTR buffer, LPCWSTR format, va_list arguments);
