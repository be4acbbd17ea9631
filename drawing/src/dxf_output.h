// Formats ASCII DXF groups: the code right-aligned in three columns, numbers in their shortest
// exact form, text in UTF-8 or the drawing's code page.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "drawing/geometry.h"
#include "text_codec.h"

namespace drawing::detail {

class DxfOutput {
public:
    // codepage empty: UTF-8.
    explicit DxfOutput(std::u16string codepage) : m_codepage(std::move(codepage)) {}

    void Raw(int code, std::string_view value) {
        char buf[16];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, code);
        size_t len = static_cast<size_t>(end - buf);
        for (size_t i = len; i < 3; ++i) {
            m_out += ' ';
        }
        m_out.append(buf, len);
        m_out += '\n';
        m_out.append(value);
        m_out += '\n';
    }
    // Line ends inside a value would break the file: they become spaces.
    void Text(int code, std::u16string_view value) {
        std::string bytes = EncodeText(value, m_codepage);
        for (char& c : bytes) {
            if (c == '\n' || c == '\r') {
                c = ' ';
            }
        }
        Raw(code, bytes);
    }
    void Real(int code, double v) {
        if (!std::isfinite(v)) {
            v = 0;
        }
        char buf[32];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
        std::string_view s(buf, static_cast<size_t>(end - buf));
        if (s.find_first_of(".en") == std::string_view::npos) {
            Raw(code, std::string(s) + ".0");
        } else {
            Raw(code, s);
        }
    }
    void Int(int code, long long v) {
        char buf[32];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
        Raw(code, std::string_view(buf, static_cast<size_t>(end - buf)));
    }
    void Handle(int code, uint64_t h) {
        char buf[32];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, h, 16);
        std::string s(buf, static_cast<size_t>(end - buf));
        for (char& c : s) {
            c = static_cast<char>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c);
        }
        Raw(code, s);
    }
    // code is the x group (10, 11…); y and z follow at +10 and +20.
    void Point(int code, const Point3& p) {
        Real(code, p.x);
        Real(code + 10, p.y);
        Real(code + 20, p.z);
    }
    void Point2(int code, const Point3& p) {
        Real(code, p.x);
        Real(code + 10, p.y);
    }

    // The groups every entity, and a block's BLOCK and ENDBLK, start with.
    void EntityStart(std::string_view type, uint64_t handle, uint64_t owner, bool paper_space,
                     std::u16string_view layer) {
        Raw(0, type);
        Handle(5, handle);
        Handle(330, owner);
        Raw(100, "AcDbEntity");
        if (paper_space) {
            Int(67, 1);
        }
        Text(8, layer);
    }
    // The groups an object starts with: its type, handle, owner and first subclass.
    void ObjectStart(std::string_view type, uint64_t handle, uint64_t owner,
                     std::string_view subclass) {
        Raw(0, type);
        Handle(5, handle);
        Handle(330, owner);
        Raw(100, subclass);
    }

    std::string& Bytes() { return m_out; }

private:
    std::u16string m_codepage;
    std::string m_out;
};

}  // namespace drawing::detail
