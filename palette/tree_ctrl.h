// CVrCtTreeCtrl: the navigator pane's tree control (control 1009 of the navigator's form).
#pragma once

#include "framework/tree_ctrl.h"

class CVrCtTreeCtrl : public CTreeCtrl {};
