// The class identifiers of the drawing content extension (VrCtDrawings.vrx): one extension
// class per kind of named content of a drawing, and the drawings search provider. The palette
// knows the content classes without any registration (its built-in content types of ".dwg");
// the extension's own class table uses the same values, and registry/drawings.reg registers
// them all under HKEY_CLASSES_ROOT\CLSID.
#pragma once

#include "base/guid.h"

// Blocks and external references: both are blocks of the block table, so one class serves
// the two content types.
inline constexpr CLSID CLSID_VrCtDrawingBlocks =
    base::MakeGuid("{74A969CD-8420-48BA-BE8C-B6080860BFFF}");
inline constexpr CLSID CLSID_VrCtDrawingLayers =
    base::MakeGuid("{31F4394F-35BD-43B3-81DF-A40AC21F5C57}");
inline constexpr CLSID CLSID_VrCtDrawingLinetypes =
    base::MakeGuid("{5BC33841-2C42-44D0-BFBF-D5F3C9B79253}");
inline constexpr CLSID CLSID_VrCtDrawingTextStyles =
    base::MakeGuid("{ADCF8B3C-86DB-4641-B21B-3046F5DE65F7}");
inline constexpr CLSID CLSID_VrCtDrawingDimensionStyles =
    base::MakeGuid("{3BFA9B72-5622-414F-8DF7-D8A2BD0A5895}");
inline constexpr CLSID CLSID_VrCtDrawingLayouts =
    base::MakeGuid("{EF9A673C-D7AE-43F1-88FA-5DA352E82FED}");
inline constexpr CLSID CLSID_VrCtDrawingTableStyles =
    base::MakeGuid("{CF7171A5-9D3A-473D-97D1-60BC9062B99E}");

// The search provider for drawings: the class of the "Drawings" application, which has no
// custom tab and registers the "Drawings" finder.
inline constexpr CLSID CLSID_VrCtDrawingFinder =
    base::MakeGuid("{5FE9A312-C12C-4F25-A081-D6E45FA99559}");

// The module file that serves every class above, found in the program folder.
inline constexpr const char16_t* kVrCtDrawingsModule = u"VrCtDrawings.vrx";
