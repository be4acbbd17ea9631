// Themes of the host's palette sets: the colours a set paints its title bar, border and
// background with. The theme manager hands out one object per name and counts the
// references to it; the object lives while someone holds it (GetTheme adds a reference,
// ReleaseTheme drops one).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "win/types.h"

class CNwUiTheme {
public:
    explicit CNwUiTheme(std::u16string name);

    const std::u16string& GetName() const { return m_name; }

    COLORREF TitleBarColor() const { return m_titleBar; }
    COLORREF TitleTextColor() const { return m_titleText; }
    COLORREF BorderColor() const { return m_border; }
    COLORREF BackgroundColor() const { return m_background; }
    // Glyph buttons on the title bar, and their face under the pointer.
    COLORREF ButtonGlyphColor() const { return m_glyph; }
    COLORREF ButtonHotColor() const { return m_buttonHot; }
    // The tabs of a set with several palettes: the active one and the others.
    COLORREF ActiveTabColor() const { return m_activeTab; }
    COLORREF InactiveTabColor() const { return m_inactiveTab; }

private:
    friend class CNwUiThemeManager;
    std::u16string m_name;
    COLORREF m_titleBar;
    COLORREF m_titleText;
    COLORREF m_border;
    COLORREF m_background;
    COLORREF m_glyph;
    COLORREF m_buttonHot;
    COLORREF m_activeTab;
    COLORREF m_inactiveTab;
    int m_references = 0;
};

class CNwUiThemeManager {
public:
    // The theme of that name (letter case ignored), with a reference added; null for an
    // empty name. Known names have their own colours, any other name the host's default look.
    CNwUiTheme* GetTheme(const std::u16string& name);
    // Drops a reference; the theme is deleted with its last one. Unknown pointers are ignored.
    void ReleaseTheme(CNwUiTheme* theme);
    // Adds a reference to a theme handed out by GetTheme (a palette set keeping it).
    void AddRefTheme(CNwUiTheme* theme);
    // The references held on a theme of this manager, 0 for any other pointer.
    int ReferenceCount(const CNwUiTheme* theme) const;

private:
    std::vector<std::unique_ptr<CNwUiTheme>> m_themes;
};

// The process's theme manager.
CNwUiThemeManager* NwUiGetThemeManager();
