// Fonts behind HFONT: a face (pango font description, metrics, one reusable layout and a cache
// of text widths) shared by every HFONT made from the same LOGFONTW.
#pragma once

#include <pango/pangocairo.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "objects.h"
#include "win/font.h"

namespace gdi {

class FontFace {
public:
    explicit FontFace(const LOGFONTW& font);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const TEXTMETRICW& Metrics() const { return m_metrics; }
    const std::u16string& FaceName() const { return m_face_name; }
    // The advance width of the text in pixels (tabs expand to 8 average characters).
    int Width(std::u16string_view text);
    // The layout holding the text, ready to draw with its top left at the cell's top left;
    // `underline` (a UTF-16 index, or -1) underlines one character.
    PangoLayout* Prepare(std::u16string_view text, int underline);
    // Pixels from the layout's top to the cell's top (the layout's line may be taller).
    double LayoutTopOffset();
    void ClearWidthCache() { m_widths.clear(); }

private:
    void SetLayoutText(std::u16string_view text, int underline);

    PangoFontDescription* m_description = nullptr;
    PangoLayout* m_layout = nullptr;
    TEXTMETRICW m_metrics;
    std::u16string m_face_name;
    bool m_underline = false;
    bool m_strike_out = false;
    std::u16string m_layout_text;  // what m_layout holds now
    int m_layout_underline = -1;
    bool m_layout_valid = false;
    std::unordered_map<std::u16string, int> m_widths;
};

struct Font : GdiObject {
    static constexpr ObjectKind kKind = ObjectKind::kFont;
    Font() : GdiObject(kKind) {}
    LOGFONTW m_logfont;
    std::shared_ptr<FontFace> m_face;
};

std::shared_ptr<Font> MakeFont(const LOGFONTW& logfont);
// The stock default GUI font, which a new DC selects.
std::shared_ptr<Font> StockGuiFont();
std::shared_ptr<Font> StockFont(int index);

// The pango context every layout comes from: 96 dpi, greyscale antialiasing, metrics hinted
// to whole pixels as GDI's are.
PangoContext* SharedPangoContext();

}  // namespace gdi
