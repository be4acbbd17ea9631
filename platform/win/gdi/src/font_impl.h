// Fonts behind HFONT: a face (pango font description, metrics, one reusable layout and a cache
// of text widths) shared by every HFONT made from the same LOGFONTW.
#pragma once

#include <pango/pangocairo.h>

#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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
    // The x position of the boundary before each UTF-16 index of the text (size + 1 entries,
    // the last the whole width), from one shaping of it.
    std::vector<int> PrefixWidths(std::u16string_view text);
    // A layout holding the text, ready to draw; `underline` (a UTF-16 index, or -1) underlines
    // one character. Recently drawn texts keep their layouts, so a repaint shapes nothing.
    PangoLayout* Prepare(std::u16string_view text, int underline);
    // Pixels from the layout's top to the cell's top (the layout's line may be taller).
    double LayoutTopOffset(PangoLayout* layout) const;
    void ClearCaches();

private:
    PangoLayout* NewLayout() const;
    void SetScratchText(std::u16string_view text, int underline);
    void FillLayout(PangoLayout* layout, std::u16string_view text, int underline) const;

    PangoFontDescription* m_description = nullptr;
    TEXTMETRICW m_metrics;
    std::u16string m_face_name;
    bool m_underline = false;
    bool m_strike_out = false;
    PangoTabArray* m_tabs = nullptr;

    // The scratch layout that measuring uses, and what it holds now.
    PangoLayout* m_scratch = nullptr;
    std::u16string m_scratch_text;
    int m_scratch_underline = -1;
    bool m_scratch_valid = false;

    // Layouts of recently drawn texts, most recent first, keyed by text and underline.
    struct CachedLayout {
        std::u16string key;
        PangoLayout* layout;
    };
    std::list<CachedLayout> m_recent;
    std::unordered_map<std::u16string, std::list<CachedLayout>::iterator> m_recent_index;

    std::unordered_map<std::u16string, int> m_widths;
    std::unordered_map<std::u16string, std::vector<int>> m_prefix_widths;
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
