/*
 * Hands out colour themes that are shared by name and counted by reference. GetTheme returns a
 * theme already held or builds one, whose constructor copies its colours from the tables here.
 * Each successful call adds a reference that the caller gives back through ReleaseTheme. The last
 * release destroys the object, so pointers to it are invalid from then on. One static manager
 * serves the whole process.
 */
#include "vrelion/ui/theme.h"

#include <algorithm>

#include "base/text.h"
#include "win/gdi.h"

namespace {

struct ThemeColours {
    const char16_t* name;
    COLORREF title_bar, title_text, border, background, glyph, button_hot, active_tab, inactive_tab;
};

// The host's look: a slate title bar over a light grey body. "Contora" is the content
// palette's theme, a blue-grey title bar; any other name gets the host's default.
constexpr ThemeColours kDefault{u"",
                                RGB(72, 82, 96),
                                RGB(240, 242, 245),
                                RGB(110, 118, 128),
                                RGB(236, 236, 236),
                                RGB(230, 232, 236),
                                RGB(104, 116, 132),
                                RGB(250, 250, 250),
                                RGB(214, 216, 220)};
constexpr ThemeColours kKnown[] = {
    {u"Contora", RGB(52, 84, 122), RGB(246, 248, 252), RGB(86, 104, 128), RGB(240, 241, 243),
     RGB(232, 238, 246), RGB(84, 118, 160), RGB(252, 252, 252), RGB(210, 216, 224)},
};

}  // namespace

// Starts from the default colours and takes a known set when the name matches without regard to
// case: "CONTORA" gets the Contora colours, "Plain" keeps the defaults. m_name keeps the spelling
// passed in.
CNwUiTheme::CNwUiTheme(std::u16string name) : m_name(std::move(name)) {
    const ThemeColours* colours = &kDefault;
    for (const ThemeColours& known : kKnown) {
        if (base::EqualsNoCase(m_name, known.name)) {
            colours = &known;
        }
    }
    m_titleBar = colours->title_bar;
    m_titleText = colours->title_text;
    m_border = colours->border;
    m_background = colours->background;
    m_glyph = colours->glyph;
    m_buttonHot = colours->button_hot;
    m_activeTab = colours->active_tab;
    m_inactiveTab = colours->inactive_tab;
}

CNwUiTheme* CNwUiThemeManager::GetTheme(const std::u16string& name) {
    if (name.empty()) {
        return nullptr;
    }
    for (const auto& theme : m_themes) {
        if (base::EqualsNoCase(theme->GetName(), name)) {
            ++theme->m_references;
            return theme.get();
        }
    }
    // Each theme has its own heap allocation, so pointers handed out earlier stay valid when the
    // vector grows.
    m_themes.push_back(std::make_unique<CNwUiTheme>(name));
    m_themes.back()->m_references = 1;
    return m_themes.back().get();
}

void CNwUiThemeManager::AddRefTheme(CNwUiTheme* theme) {
    for (const auto& held : m_themes) {
        if (held.get() == theme) {
            ++theme->m_references;
        }
    }
}

void CNwUiThemeManager::ReleaseTheme(CNwUiTheme* theme) {
    // Only addresses are compared, so a pointer that is not in the list is not read through. A
    // count of 2 drops to 1 and the theme stays; 1 drops to 0 and it is erased.
    auto it = std::find_if(m_themes.begin(), m_themes.end(),
                           [theme](const auto& held) { return held.get() == theme; });
    if (it != m_themes.end() && --(*it)->m_references <= 0) {
        m_themes.erase(it);
    }
}

int CNwUiThemeManager::ReferenceCount(const CNwUiTheme* theme) const {
    for (const auto& held : m_themes) {
        if (held.get() == theme) {
            return held->m_references;
        }
    }
    return 0;
}

CNwUiThemeManager* NwUiGetThemeManager() {
    static CNwUiThemeManager manager;
    return &manager;
}
