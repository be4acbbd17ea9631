// The run-time classes of the named collections.
#include "framework/arrays.h"
#include "framework/lists.h"
#include "framework/maps.h"

// As in MFC, each class needs this definition in exactly one source file; the headers only declare
// the data, and a second definition would fail to link.
CONTORA_IMPLEMENT_DYNAMIC(CStringArray, CObject)
CONTORA_IMPLEMENT_DYNAMIC(CPtrArray, CObject)
CONTORA_IMPLEMENT_DYNAMIC(CDWordArray, CObject)
CONTORA_IMPLEMENT_DYNAMIC(CUIntArray, CObject)
CONTORA_IMPLEMENT_DYNAMIC(CStringList, CObject)
CONTORA_IMPLEMENT_DYNAMIC(CPtrList, CObject)
CONTORA_IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)
CONTORA_IMPLEMENT_DYNAMIC(CMapStringToOb, CObject)
CONTORA_IMPLEMENT_DYNAMIC(CMapStringToString, CObject)
