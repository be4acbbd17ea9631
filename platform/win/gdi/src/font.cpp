// Fonts: LOGFONTW → pango font description, metrics from the face pango loads, text widths
// from pango layouts. Faces are shared per LOGFONTW and never freed (a program uses few).
#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "base/error.h"
#include "base/text.h"
#include "dc_impl.h"
#include "font_impl.h"
#include "win/gdi_objects.h"

namespace gdi {
namespace {

// Turns font requests into shared faces and answers the metrics, extent and face name calls from
// the font selected in a DC. MakeFont terminates the name, finds or builds a FontFace in a
// mutex-guarded map, and the constructor measures that face through pango. Width, PrefixWidths and
// Prepare then work on one scratch layout per face, so text that is measured and then drawn
// without an underlined character need be shaped only once. Results are cached per face until a
// limit is reached or ClearTextCaches is called.
constexpr int kDefaultEmPixels = 12;  // lfHeight 0

PangoContext* CreateContext() {
    PangoFontMap* map = pango_cairo_font_map_new();
    PangoContext* context = pango_font_map_create_context(map);
    g_object_unref(map);  // the context keeps it
    // Faces set absolute sizes, which pango does not scale by resolution, so this matters only to
    // sizes given in points.
    pango_cairo_context_set_resolution(context, 96.0);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    return context;
}

// A face name wins outright; pitch (low two bits) and family (high four bits) choose a substitute
// only when the name is empty.
std::string FamilyFor(const LOGFONTW& font) {
    std::u16string_view face(font.lfFaceName, StrLenW(font.lfFaceName));
    if (face.size() > LF_FACESIZE) {
        face = face.substr(0, LF_FACESIZE);
    }
    if (!face.empty()) {
        return base::Utf16ToUtf8(face);
    }
    BYTE pitch = font.lfPitchAndFamily & 0x03;
    BYTE family = font.lfPitchAndFamily & 0xF0;
    if (pitch == FIXED_PITCH || family == FF_MODERN) {
        return "DejaVu Sans Mono";
    }
    if (family == FF_ROMAN) {
        return "DejaVu Serif";
    }
    return "DejaVu Sans";
}

struct LoadedMetrics {
    double ascent = 0;  // pixels
    double descent = 0;
    double height = 0;  // line height with the face's gap
    double approximate_char_width = 0;
    std::string family;
};

// If no font loads, the result stays all zero with an empty family, and the constructor tests for
// both. Pango units are divided by PANGO_SCALE (1024), so 11264 becomes 11.0 pixels.
LoadedMetrics LoadMetrics(PangoFontDescription* description) {
    LoadedMetrics out;
    PangoFont* font = pango_context_load_font(SharedPangoContext(), description);
    if (!font) {
        return out;
    }
    PangoFontMetrics* metrics = pango_font_get_metrics(font, nullptr);
    out.ascent = pango_font_metrics_get_ascent(metrics) / double(PANGO_SCALE);
    out.descent = pango_font_metrics_get_descent(metrics) / double(PANGO_SCALE);
    out.height = pango_font_metrics_get_height(metrics) / double(PANGO_SCALE);
    out.approximate_char_width =
        pango_font_metrics_get_approximate_char_width(metrics) / double(PANGO_SCALE);
    pango_font_metrics_unref(metrics);
    // The loaded font is asked for its family because it may be a substitute for the one
    // requested. The string belongs to the description and is copied before that is freed.
    PangoFontDescription* used = pango_font_describe(font);
    if (const char* family = pango_font_description_get_family(used)) {
        out.family = family;
    }
    pango_font_description_free(used);
    g_object_unref(font);
    return out;
}

}  // namespace

PangoContext* SharedPangoContext() {
    static PangoContext* context = CreateContext();
    return context;
}

FontFace::FontFace(const LOGFONTW& font) {
    m_description = pango_font_description_new();
    pango_font_description_set_family(m_description, FamilyFor(font).c_str());
    // FW_DONTCARE becomes 400, and other weights are held within 100 to 1000, so 50 becomes 100.
    // tmWeight reports this adjusted value.
    LONG weight =
        font.lfWeight == FW_DONTCARE ? FW_NORMAL : std::clamp<LONG>(font.lfWeight, 100, 1000);
    pango_font_description_set_weight(m_description, static_cast<PangoWeight>(weight));
    pango_font_description_set_style(m_description,
                                     font.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    m_underline = font.lfUnderline != 0;
    m_strike_out = font.lfStrikeOut != 0;

    // Negative heights give the em (character) height, positive ones the cell height
    // (ascent + descent), which is found by measuring the face at a known size.
    double em = kDefaultEmPixels;
    if (font.lfHeight < 0) {
        em = -static_cast<double>(font.lfHeight);
    } else if (font.lfHeight > 0) {
        // The probe size is temporary; the description gets its real size further down, before the
        // final metrics are loaded.
        pango_font_description_set_absolute_size(m_description, 100.0 * PANGO_SCALE);
        LoadedMetrics probe = LoadMetrics(m_description);
        double cell = probe.ascent + probe.descent;
        // If the cell measures 125 pixels at an em of 100, a requested cell height of 20 gives an
        // em of 20 * 100 / 125 = 16. Without a usable measurement the height itself serves as the
        // em.
        em = cell > 0 ? font.lfHeight * 100.0 / cell : font.lfHeight;
    }
    pango_font_description_set_absolute_size(m_description, em * PANGO_SCALE);

    LoadedMetrics loaded = LoadMetrics(m_description);
    m_metrics.tmAscent = static_cast<LONG>(std::lround(loaded.ascent));
    m_metrics.tmDescent = static_cast<LONG>(std::lround(loaded.descent));
    // The height is the sum of the rounded parts, so that ascent plus descent always equals it:
    // 10.4 and 2.4 give 10 + 2 = 12, though 12.8 would round to 13.
    m_metrics.tmHeight = m_metrics.tmAscent + m_metrics.tmDescent;
    m_metrics.tmInternalLeading =
        std::max<LONG>(0, m_metrics.tmHeight - static_cast<LONG>(std::lround(em)));
    m_metrics.tmExternalLeading =
        std::max<LONG>(0, static_cast<LONG>(std::lround(loaded.height)) - m_metrics.tmHeight);
    m_metrics.tmWeight = weight;
    m_metrics.tmItalic = font.lfItalic ? 1 : 0;
    m_metrics.tmUnderlined = font.lfUnderline ? 1 : 0;
    m_metrics.tmStruckOut = font.lfStrikeOut ? 1 : 0;
    m_metrics.tmCharSet = font.lfCharSet;
    m_face_name = base::Utf8ToUtf16(loaded.family.empty() ? FamilyFor(font) : loaded.family);
    bool fixed = m_face_name.find(u"Mono") != std::u16string::npos;
    // TMPF_FIXED_PITCH set means variable pitch, as on Windows; TMPF_VECTOR | TMPF_TRUETYPE.
    m_metrics.tmPitchAndFamily =
        static_cast<BYTE>((fixed ? 0 : 1) | 0x02 | 0x04 | (font.lfPitchAndFamily & 0xF0));

    // The average width is that of the lower-case alphabet, which is what GDI reports for
    // TrueType faces; the widest character stands in for tmMaxCharWidth.
    m_scratch = NewLayout();
    // Adding 13 rounds to the nearest pixel: an alphabet 172 wide gives 185 / 26 = 7. The minimum
    // of 1 keeps the tab distance above zero.
    m_metrics.tmAveCharWidth = std::max(1, (Width(u"abcdefghijklmnopqrstuvwxyz") + 13) / 26);
    m_metrics.tmMaxCharWidth = std::max(m_metrics.tmAveCharWidth, Width(u"W"));
    // TRUE means positions in pixels. An average width of 7 puts the stop at 56, and pango repeats
    // that spacing for later tabs.
    m_tabs =
        pango_tab_array_new_with_positions(1, TRUE, PANGO_TAB_LEFT, 8 * m_metrics.tmAveCharWidth);
    pango_layout_set_tabs(m_scratch, m_tabs);
    // The measurements above predate the tabs, so nothing from them is kept.
    m_scratch_valid = false;
    m_widths.clear();
}

FontFace::~FontFace() {
    // This releases the layouts held for drawing, but only marks the scratch layout stale, so that
    // one is released separately.
    ClearCaches();
    if (m_scratch) {
        g_object_unref(m_scratch);
    }
    if (m_tabs) {
        pango_tab_array_free(m_tabs);
    }
    if (m_description) {
        pango_font_description_free(m_description);
    }
}

// The caller owns the returned reference. Single paragraph mode keeps line breaks in the text from
// starting new lines, so each layout stays one line high.
PangoLayout* FontFace::NewLayout() const {
    PangoLayout* layout = pango_layout_new(SharedPangoContext());
    pango_layout_set_font_description(layout, m_description);
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    if (m_tabs) {
        pango_layout_set_tabs(layout, m_tabs);
    }
    return layout;
}

void FontFace::FillLayout(PangoLayout* layout, std::u16string_view text, int underline) const {
    std::string utf8 = base::Utf16ToUtf8(text);
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
    PangoAttrList* attrs = nullptr;
    if (m_underline || m_strike_out || underline >= 0) {
        attrs = pango_attr_list_new();
        if (m_underline) {
            pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        }
        if (m_strike_out) {
            pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
        }
        // An index past the end underlines nothing.
        if (underline >= 0 && static_cast<std::size_t>(underline) < text.size()) {
            std::size_t end = underline + 1;
            if (end < text.size() && (text[underline] & 0xFC00) == 0xD800) {
                ++end;  // a surrogate pair is one character
            }
            PangoAttribute* attr = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
            // Pango counts attribute ranges in UTF-8 bytes, while the index counts UTF-16 units.
            // For an A followed by a surrogate pair, index 1 gives end 3 in units and the range 1
            // to 5 in bytes.
            attr->start_index =
                static_cast<guint>(base::Utf16ToUtf8(text.substr(0, underline)).size());
            attr->end_index = static_cast<guint>(base::Utf16ToUtf8(text.substr(0, end)).size());
            pango_attr_list_insert(attrs, attr);
        }
    }
    // This is set even when null, since the scratch layout is reused and would otherwise keep the
    // previous text's attributes.
    pango_layout_set_attributes(layout, attrs);
    if (attrs) {
        pango_attr_list_unref(attrs);
    }
}

// While m_scratch_valid is true, m_scratch_text and m_scratch_underline describe exactly what the
// scratch layout holds. Code that alters or replaces the layout must keep that true.
void FontFace::SetScratchText(std::u16string_view text, int underline) {
    if (m_scratch_valid && underline == m_scratch_underline && text == m_scratch_text) {
        return;
    }
    FillLayout(m_scratch, text, underline);
    m_scratch_text.assign(text);
    m_scratch_underline = underline;
    m_scratch_valid = true;
}

int FontFace::Width(std::u16string_view text) {
    if (text.empty()) {
        return 0;
    }
    std::u16string key(text);
    if (auto it = m_widths.find(key); it != m_widths.end()) {
        return it->second;
    }
    // Underlines do not change advances: whatever the scratch layout underlines can stay.
    if (!(m_scratch_valid && text == m_scratch_text)) {
        SetScratchText(text, -1);
    }
    PangoRectangle logical;
    // The logical rectangle is used rather than the ink one, so leading and trailing spaces count
    // towards the width.
    pango_layout_get_pixel_extents(m_scratch, nullptr, &logical);
    constexpr std::size_t kMaxCachedWidths = 32768;
    // A full cache is emptied whole instead of tracking age; results are returned by value, so
    // callers are unaffected.
    if (m_widths.size() >= kMaxCachedWidths) {
        m_widths.clear();
    }
    m_widths.emplace(std::move(key), logical.width);
    return logical.width;
}

std::vector<int> FontFace::PrefixWidths(std::u16string_view text) {
    std::vector<int> out(text.size() + 1, 0);
    if (text.empty()) {
        return out;
    }
    std::u16string key(text);
    if (auto it = m_prefix_widths.find(key); it != m_prefix_widths.end()) {
        return it->second;
    }
    if (!(m_scratch_valid && text == m_scratch_text)) {
        SetScratchText(text, -1);
    }
    // Tracks the UTF-8 offset that belongs to index i, because pango addresses positions by byte.
    // Units needing 1, 2 and 3 bytes start at offsets 0, 1 and 3.
    int byte = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        PangoRectangle pos;
        pango_layout_index_to_pos(m_scratch, byte, &pos);
        // For right-to-left characters pango reports a negative width from the leading edge, so
        // the smaller x is the left edge in either direction.
        out[i] = PANGO_PIXELS(std::min(pos.x, pos.x + pos.width));
        char16_t c = text[i];
        if ((c & 0xFC00) == 0xD800 && i + 1 < text.size()) {
            out[i + 1] = out[i];  // the second half of a pair starts where the first does
            ++i;
            byte += 4;
        } else {
            byte += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        }
    }
    // Width finds its answer in its cache or in the scratch layout, which holds this text if the
    // cache misses, unless it was empty and returned above.
    out[text.size()] = Width(text);
    constexpr std::size_t kMaxCachedPrefixes = 16384;
    if (m_prefix_widths.size() >= kMaxCachedPrefixes) {
        m_prefix_widths.clear();
    }
    m_prefix_widths.emplace(std::move(key), out);
    return out;
}

// The cache owns the returned layout. It stays valid until it is evicted or ClearCaches runs, so a
// caller that keeps it longer needs its own reference.
PangoLayout* FontFace::Prepare(std::u16string_view text, int underline) {
    std::u16string key(text);
    // One extra unit encodes the underline: -1 becomes 0 and index 0 becomes 1, which keeps the
    // plain and underlined forms of a text apart.
    key.push_back(static_cast<char16_t>(underline + 1));
    if (auto it = m_recent_index.find(key); it != m_recent_index.end()) {
        // Splicing moves the node to the front without invalidating its iterator, so the index
        // entry needs no update.
        m_recent.splice(m_recent.begin(), m_recent, it->second);
        return it->second->layout;
    }
    PangoLayout* layout = nullptr;
    if (m_scratch_valid && m_scratch_text == text && m_scratch_underline == underline) {
        // The text was just measured: keep its shaping and give measuring a fresh layout.
        layout = m_scratch;
        // Ownership of the old layout passes to the cache, so measuring must not touch it again.
        // The replacement is empty and therefore marked invalid.
        m_scratch = NewLayout();
        m_scratch_valid = false;
    } else {
        layout = NewLayout();
        FillLayout(layout, text, underline);
    }
    constexpr std::size_t kMaxCachedLayouts = 1024;
    if (m_recent.size() >= kMaxCachedLayouts) {
        g_object_unref(m_recent.back().layout);
        // The index entry goes first, because its key is read from the list node that pop_back
        // destroys.
        m_recent_index.erase(m_recent.back().key);
        m_recent.pop_back();
    }
    m_recent.push_front(CachedLayout{key, layout});
    m_recent_index.emplace(std::move(key), m_recent.begin());
    return layout;
}

double FontFace::LayoutTopOffset(PangoLayout* layout) const {
    // The layout's baseline against the cell's: the cell's baseline is tmAscent below its top.
    double baseline = pango_layout_get_baseline(layout) / double(PANGO_SCALE);
    // Added to the cell's top, this gives the y at which to place the layout so the baselines
    // meet. With tmAscent 11 and a baseline at 13 the result is -2.
    return m_metrics.tmAscent - baseline;
}

// Drops the cache's references, so layouts handed out by Prepare may be destroyed here. Metrics,
// tabs and the description survive, and the face goes on working with cold caches.
void FontFace::ClearCaches() {
    m_widths.clear();
    m_prefix_widths.clear();
    m_scratch_valid = false;
    for (CachedLayout& cached : m_recent) {
        g_object_unref(cached.layout);
    }
    m_recent.clear();
    m_recent_index.clear();
}

namespace {

// Decides which requests share a face. Width and escapement take no part, so fonts differing only
// in those use the same one. The name is compared up to its terminator, so leftover characters
// behind it do not matter.
struct LogFontLess {
    bool operator()(const LOGFONTW& a, const LOGFONTW& b) const {
        auto tie = [](const LOGFONTW& f) {
            return std::tuple(f.lfHeight, f.lfWeight, f.lfItalic, f.lfUnderline, f.lfStrikeOut,
                              f.lfPitchAndFamily,
                              std::u16string_view(f.lfFaceName, StrLenW(f.lfFaceName)));
        };
        return tie(a) < tie(b);
    }
};

struct FaceCache {
    std::mutex m_mutex;
    std::map<LOGFONTW, std::shared_ptr<FontFace>, LogFontLess> m_faces;
};

// The cache is allocated once and not destroyed at exit, so it outlives static objects such as the
// stock fonts.
FaceCache& Faces() {
    static auto* cache = new FaceCache;
    return *cache;
}

std::shared_ptr<FontFace> FaceFor(const LOGFONTW& logfont) {
    FaceCache& cache = Faces();
    std::lock_guard lock(cache.m_mutex);
    // A missing key inserts a null pointer, which is filled before the lock is released, so two
    // threads asking for the same font get one face. The FontFace constructor must not call back
    // into this function, as the mutex is not recursive.
    auto& face = cache.m_faces[logfont];
    if (!face) {
        face = std::make_shared<FontFace>(logfont);
    }
    return face;
}

// Forces the last slot to zero, so a name that fills the whole array loses its final character.
LOGFONTW Terminated(const LOGFONTW& in) {
    LOGFONTW out = in;
    out.lfFaceName[LF_FACESIZE - 1] = 0;
    return out;
}

LOGFONTW MakeLogFont(LONG height, LPCWSTR face, BYTE pitch_and_family = DEFAULT_PITCH) {
    LOGFONTW font;
    font.lfHeight = height;
    font.lfPitchAndFamily = pitch_and_family;
    for (int i = 0; face && face[i] && i < LF_FACESIZE - 1; ++i) {
        font.lfFaceName[i] = face[i];
    }
    return font;
}

std::shared_ptr<Font> MakeStockFont(const LOGFONTW& logfont) {
    std::shared_ptr<Font> font = MakeFont(logfont);
    font->m_stock = true;
    RegisterObject(font);
    return font;
}

}  // namespace

// Each call makes a new Font, though equal requests share a face. Terminating comes first because
// the map's ordering measures the name's length.
std::shared_ptr<Font> MakeFont(const LOGFONTW& logfont) {
    auto font = std::make_shared<Font>();
    font->m_logfont = Terminated(logfont);
    font->m_face = FaceFor(font->m_logfont);
    return font;
}

std::shared_ptr<Font> StockGuiFont() {
    static std::shared_ptr<Font> font = MakeStockFont(DefaultGuiLogFont());
    return font;
}

// Each stock font is built on first request and then reused; an index not listed gives null. The
// positive heights 16 and 12 are cell heights, so these faces go through the probe in the
// constructor.
std::shared_ptr<Font> StockFont(int index) {
    switch (index) {
        case DEFAULT_GUI_FONT:
            return StockGuiFont();
        case SYSTEM_FONT:
        case DEVICE_DEFAULT_FONT: {
            static std::shared_ptr<Font> font = MakeStockFont([] {
                LOGFONTW f = MakeLogFont(16, u"DejaVu Sans");
                f.lfWeight = FW_BOLD;
                return f;
            }());
            return font;
        }
        case ANSI_VAR_FONT: {
            static std::shared_ptr<Font> font = MakeStockFont(MakeLogFont(12, u"DejaVu Sans"));
            return font;
        }
        case ANSI_FIXED_FONT:
        case OEM_FIXED_FONT:
        case SYSTEM_FIXED_FONT: {
            static std::shared_ptr<Font> font =
                MakeStockFont(MakeLogFont(12, u"DejaVu Sans Mono", FIXED_PITCH | FF_MODERN));
            return font;
        }
        default:
            return nullptr;
    }
}

// Faces themselves stay in the map, so existing fonts remain usable and refill their caches on
// demand.
void ClearTextCaches() {
    FaceCache& cache = Faces();
    std::lock_guard lock(cache.m_mutex);
    for (auto& [logfont, face] : cache.m_faces) {
        face->ClearCaches();
    }
}

LOGFONTW DefaultGuiLogFont() {
    // The negative height sets the em to 11 pixels directly, with no probing.
    return MakeLogFont(-11, u"DejaVu Sans", VARIABLE_PITCH | FF_SWISS);
}

}  // namespace gdi

using gdi::LookupDc;

HFONT CreateFontIndirectW(const LOGFONTW* font) {
    if (!font) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return gdi::Register<HFONT>(gdi::MakeFont(*font));
}

HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strike_out, DWORD charset, DWORD out_precision,
                  DWORD clip_precision, DWORD quality, DWORD pitch_and_family, LPCWSTR face) {
    LOGFONTW font = gdi::MakeLogFont(height, face, static_cast<BYTE>(pitch_and_family));
    font.lfWidth = width;
    font.lfEscapement = escapement;
    font.lfOrientation = orientation;
    font.lfWeight = weight;
    // The flags are tested rather than cast, since a value such as 256 would become 0 in a BYTE.
    font.lfItalic = italic ? 1 : 0;
    font.lfUnderline = underline ? 1 : 0;
    font.lfStrikeOut = strike_out ? 1 : 0;
    font.lfCharSet = static_cast<BYTE>(charset);
    font.lfOutPrecision = static_cast<BYTE>(out_precision);
    font.lfClipPrecision = static_cast<BYTE>(clip_precision);
    font.lfQuality = static_cast<BYTE>(quality);
    return CreateFontIndirectW(&font);
}

BOOL GetTextMetricsW(HDC hdc, TEXTMETRICW* metrics) {
    auto dc = LookupDc(hdc);
    if (!dc || !metrics) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *metrics = dc->m_state.m_font->m_face->Metrics();
    return TRUE;
}

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int length, SIZE* size) {
    auto dc = LookupDc(hdc);
    // Null text is accepted with length 0, which yields width 0 and the full font height.
    if (!dc || !size || length < 0 || (!text && length > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    gdi::FontFace& face = *dc->m_state.m_font->m_face;
    size->cx = face.Width(std::u16string_view(text, static_cast<std::size_t>(length)));
    size->cy = face.Metrics().tmHeight;
    return TRUE;
}

int GetTextFaceW(HDC hdc, int count, LPWSTR face) {
    auto dc = LookupDc(hdc);
    if (!dc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::u16string& name = dc->m_state.m_font->m_face->FaceName();
    if (!face) {
        // Without a buffer the result is the size needed, terminator included; with one it is the
        // number of characters copied, terminator excluded.
        return static_cast<int>(name.size()) + 1;
    }
    if (count <= 0) {
        return 0;
    }
    // One slot is reserved for the terminator: with count 5, DejaVu Sans is cut to Deja and 4 is
    // returned.
    std::size_t n = std::min<std::size_t>(name.size(), static_cast<std::size_t>(count) - 1);
    name.copy(face, n);
    face[n] = 0;
    return static_cast<int>(n);
}
