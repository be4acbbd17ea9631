/*
 * Gives the edit field its run-time class, so IsKindOf can recognise it.
 */
#include "vrelion/ui/string_edit.h"

CONTORA_IMPLEMENT_DYNAMIC(CVrUiStringEdit, CEdit)
