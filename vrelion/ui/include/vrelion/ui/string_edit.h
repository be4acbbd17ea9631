// The host's single-line text field, the base of the palette's name and path fields. It is
// the framework's CEdit; dialogs subclass their template's edits with it (DDX_Control or
// SubclassDlgItem) and exchange its text as a string.
#pragma once

#include "framework/edit.h"

class CVrUiStringEdit : public CEdit {
    CONTORA_DECLARE_DYNAMIC(CVrUiStringEdit)
public:
    CVrUiStringEdit() = default;
};
