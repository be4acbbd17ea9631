/*
 * Moves the palette's state between a VrCtPaletteState and two registry keys of the user, one for
 * the search dialog and one for the palette. Loading overwrites just the fields whose values can
 * be read, so whatever the caller put in the struct serves as the default. Saving sends the values
 * through a ValueWriter, which carries the first failure back to SavePaletteState, and that
 * decides whether the transaction is committed. Rectangles are held as corners but stored as left,
 * top, width and height; RectOf and PositionOf convert between the two.
 */
#include "content/palette_state.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "base/error.h"
#include "base/text.h"
#include "content/registry_values.h"
#include "registry/scoped_key.h"
#include "registry/transaction.h"

// Other text, the empty string included, means left; "right " with a trailing blank does not match
// either.
bool VrCtPaletteState::IsTitleBarRight() const {
    return base::EqualsNoCase(m_titleBarLocation, u"right");
}

bool VrCtPaletteState::IsAutoRollUpOn() const {
    return base::EqualsNoCase(m_autoRollUp, u"on");
}

namespace content {
namespace {

// Sums and differences of stored numbers are held at the 32-bit range rather than wrapped.
LONG Saturate(std::int64_t value) {
    // The value is clamped before the cast, so the cast loses nothing: 2147483647 + 10 gives
    // 2147483647.
    return static_cast<LONG>(std::clamp<std::int64_t>(value, std::numeric_limits<LONG>::min(),
                                                      std::numeric_limits<LONG>::max()));
}

// One operand is widened to 64 bits first, so the sum itself cannot overflow. "-5 7 100 50"
// becomes {-5, 7, 95, 57}.
RECT RectOf(const PositionText& position) {
    return RECT{position.left, position.top, Saturate(std::int64_t{position.left} + position.width),
                Saturate(std::int64_t{position.top} + position.height)};
}

// The inverse of RectOf: {10, 20, 310, 620} becomes 10 20 300 600. Where RectOf held an edge at
// the range, the width comes back smaller than it was stored.
PositionText PositionOf(const RECT& rect) {
    return PositionText{rect.left, rect.top, Saturate(std::int64_t{rect.right} - rect.left),
                        Saturate(std::int64_t{rect.bottom} - rect.top)};
}

// Tab 4 (the online tab) is not a content view: it is kept as the folders tab.
LONG KeptTab(LONG tab) {
    // Applied on load and on save, so a 4 from either side ends as 0. Other numbers pass
    // unchecked.
    return tab == 4 ? 0 : tab;
}

void ReadString(HKEY key, LPCWSTR name, std::u16string* field) {
    // The qualifier is needed: inside this function the plain name finds this three-argument
    // helper, which hides the reader in content.
    if (std::optional<std::u16string> text = content::ReadString(key, name))
        *field = std::move(*text);
}

void ReadLong(HKEY key, LPCWSTR name, LONG* field) {
    if (std::optional<DWORD> number = ReadNumber(key, name))
        *field = static_cast<LONG>(*number);
}

// The pane flags are shown only for exactly 1.
void ReadShown(HKEY key, LPCWSTR name, bool* field) {
    if (std::optional<DWORD> number = ReadNumber(key, name))
        *field = *number == 1;
}

void LoadSearchState(HKEY key, VrCtPaletteState* state) {
    if (std::optional<std::u16string> text = content::ReadString(key, u"Position")) {
        const PositionText position = ParsePosition(*text);
        // A width of 0 counts as no position and leaves the rectangle alone. The palette's own
        // position has no such test.
        if (position.width != 0)
            state->m_searchDialogRect = RectOf(position);
    }
    ReadString(key, u"Last Location", &state->m_searchLastLocation);
    ReadString(key, u"Last Type", &state->m_searchLastType);
}

void LoadPaneState(HKEY key, VrCtPaletteState* state) {
    if (std::optional<DWORD> docked = ReadNumber(key, u"DockState")) {
        state->m_docked = *docked != 0;
        // While undocked a stored DockFlag is ignored and the field keeps its earlier value.
        if (state->m_docked)
            if (std::optional<DWORD> flag = ReadNumber(key, u"DockFlag"))
                state->m_dockFlag = *flag;
    }
    // Read even when docked, so the last floating position is still known. Text without numbers
    // gives a rectangle of zeros.
    if (std::optional<std::u16string> text = content::ReadString(key, u"Position"))
        state->m_paletteRect = RectOf(ParsePosition(*text));
    ReadLong(key, u"DockWidth", &state->m_dockWidth);
    ReadLong(key, u"Mode", &state->m_activeTab);
    state->m_activeTab = KeptTab(state->m_activeTab);
    ReadString(key, u"Selected Item", &state->m_selectedItem);
    ReadString(key, u"Set as Home", &state->m_home);
    ReadString(key, u"TitleBarLocation", &state->m_titleBarLocation);
    ReadString(key, u"AutoRollUp", &state->m_autoRollUp);
    ReadShown(key, u"Navigator", &state->m_navigatorShown);
    ReadLong(key, u"NavigatorWidth", &state->m_navigatorWidth);
    ReadLong(key, u"PaletteHt", &state->m_paletteHeight);
    ReadShown(key, u"Preview", &state->m_previewShown);
    ReadLong(key, u"PreviewHt", &state->m_previewHeight);
    ReadShown(key, u"Description", &state->m_descriptionShown);
    ReadLong(key, u"DescriptionHt", &state->m_descriptionHeight);
    if (std::optional<DWORD> mode = ReadNumber(key, u"PaletteViewMode")) {
        state->m_paletteViewMode = static_cast<LONG>(*mode);
        // Tells a stored 0 apart from a missing value, which leaves m_paletteViewMode at 0 as
        // well.
        state->m_viewModeKnown = true;
    }
}

// Writes in call order and remembers the first failure; later writes still run, but the
// transaction around them is not committed then.
class ValueWriter {
public:
    explicit ValueWriter(HKEY key) : m_key(key) {}
    void String(LPCWSTR name, std::u16string_view text) { Keep(WriteString(m_key, name, text)); }
    void Number(LPCWSTR name, LONG number) {
        Keep(WriteNumber(m_key, name, static_cast<DWORD>(number)));
    }
    void Flag(LPCWSTR name, bool flag) { Keep(WriteNumber(m_key, name, flag ? 1 : 0)); }
    LONG Result() const { return m_result; }

private:
    void Keep(LONG result) {
        // A later success must not hide an earlier failure, so the result is set just once.
        if (m_result == ERROR_SUCCESS)
            m_result = result;
    }
    // Borrowed: the caller's ScopedKey must outlive the writer.
    HKEY m_key;
    LONG m_result = ERROR_SUCCESS;
};

LONG SaveSearchState(HKEY key, const VrCtPaletteState& state) {
    ValueWriter write(key);
    const PositionText position = PositionOf(state.m_searchDialogRect);
    // Skipped values are not deleted, so a position or text from an earlier save stays in the key.
    if (position.width != 0)
        write.String(u"Position", FormatPosition(position));
    if (!state.m_searchLastLocation.empty())
        write.String(u"Last Location", state.m_searchLastLocation);
    if (!state.m_searchLastType.empty())
        write.String(u"Last Type", state.m_searchLastType);
    return write.Result();
}

// The order of the calls is the order in which a fresh key lists its values, and the tests compare
// it. Values skipped here keep what an earlier save stored.
LONG SavePaneState(HKEY key, const VrCtPaletteState& state) {
    ValueWriter write(key);
    write.Flag(u"DockState", state.m_docked);
    if (state.m_docked)
        write.Number(u"DockFlag", static_cast<LONG>(state.m_dockFlag));
    else
        write.String(u"Position", FormatPosition(PositionOf(state.m_paletteRect)));
    if (state.m_docked)
        write.Number(u"DockWidth", state.m_dockWidth);
    write.Number(u"Mode", KeptTab(state.m_activeTab));
    // These texts are written even when empty, so a cleared selection or home replaces the stored
    // one.
    write.String(u"Selected Item", state.m_selectedItem);
    write.String(u"Set as Home", state.m_home);
    write.String(u"TitleBarLocation", state.m_titleBarLocation);
    write.String(u"AutoRollUp", state.m_autoRollUp);
    write.Flag(u"Navigator", state.m_navigatorShown);
    // The size of a hidden pane is not written; the size stored while it was shown stays for the
    // next load.
    if (state.m_navigatorShown)
        write.Number(u"NavigatorWidth", state.m_navigatorWidth);
    write.Number(u"PaletteHt", state.m_paletteHeight);
    write.Flag(u"Preview", state.m_previewShown);
    if (state.m_previewShown)
        write.Number(u"PreviewHt", state.m_previewHeight);
    write.Flag(u"Description", state.m_descriptionShown);
    if (state.m_descriptionShown)
        write.Number(u"DescriptionHt", state.m_descriptionHeight);
    write.Number(u"PaletteViewMode", state.m_paletteViewMode);
    return write.Result();
}

// The key paths start with a backslash, so user_path must not end with one. Each failure to open
// gives false, not just a missing key.
bool OpenStateKey(const std::u16string& user_path, const char16_t* key_path, REGSAM access,
                  registry::ScopedKey* key) {
    const std::u16string path = user_path + key_path;
    return RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, access, key->Receive()) ==
           ERROR_SUCCESS;
}

}  // namespace

void LoadPaletteState(const std::u16string& user_path, VrCtPaletteState* state) {
    registry::ScopedKey key;
    if (OpenStateKey(user_path, kSearchStateKey, KEY_READ, &key))
        LoadSearchState(key.get(), state);
    if (OpenStateKey(user_path, kPaletteStateKey, KEY_READ, &key))
        LoadPaneState(key.get(), state);
}

LONG SavePaletteState(const std::u16string& user_path, const VrCtPaletteState& state) {
    // One transaction spans both keys and is set up before either is opened.
    registry::Transaction transaction;
    LONG result = ERROR_SUCCESS;
    registry::ScopedKey key;
    if (OpenStateKey(user_path, kSearchStateKey, KEY_READ | KEY_WRITE, &key))
        result = SaveSearchState(key.get(), state);
    // A key that does not open leaves result at ERROR_SUCCESS, so missing keys are no failure. A
    // failed write to the search key keeps the palette key from being touched.
    if (result == ERROR_SUCCESS &&
        OpenStateKey(user_path, kPaletteStateKey, KEY_READ | KEY_WRITE, &key))
        result = SavePaneState(key.get(), state);
    // The key is closed before the transaction is committed or given up.
    key.Reset();
    if (result != ERROR_SUCCESS)
        return result;
    return transaction.Commit();
}

}  // namespace content
