// The class names of the basic controls and the call that registers them.
#pragma once

#include "win/types.h"

inline constexpr LPCWSTR WC_BUTTONW = u"Button";
inline constexpr LPCWSTR WC_STATICW = u"Static";
inline constexpr LPCWSTR WC_EDITW = u"Edit";
inline constexpr LPCWSTR WC_COMBOBOXW = u"ComboBox";
inline constexpr LPCWSTR WC_LISTBOXW = u"ListBox";
// The drop-down list of a combo box: a list box in a pop-up window.
inline constexpr LPCWSTR WC_COMBOLBOXW = u"ComboLBox";
inline constexpr LPCWSTR UPDOWN_CLASSW = u"msctls_updown32";
inline constexpr LPCWSTR PROGRESS_CLASSW = u"msctls_progress32";
inline constexpr LPCWSTR ANIMATE_CLASSW = u"SysAnimate32";
inline constexpr LPCWSTR STATUSCLASSNAMEW = u"msctls_statusbar32";
inline constexpr LPCWSTR TOOLTIPS_CLASSW = u"tooltips_class32";

namespace controls {

// Registers every class above as a global class (CS_GLOBALCLASS), so that windows of any
// module, dialog templates included, can be created by name. Registering again does nothing;
// after win::ResetWindowSystemForTesting, call it again. False when a registration fails.
bool RegisterBasicControls();

}  // namespace controls
