// CVrCtListCtrl: the palette pane's item list (control 1008 of the palette's form).
#pragma once

#include "framework/list_ctrl.h"

class CVrCtListCtrl : public CListCtrl {};
