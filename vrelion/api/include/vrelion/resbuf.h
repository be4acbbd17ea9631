// Result buffers: the typed values that system variables and the file dialog answer, and the
// result codes of the vred and vrut calls.
//
// A result buffer holds one value; rbnext chains several. Buffers come from vrutNewRb and go
// back with vrutRelRb, which frees the whole chain and the strings in it (strings in buffers
// are made with vrutNewString). vredGetVar writes into a buffer the caller made:
//
//     resbuf* value = vrutNewRb(RTSHORT);
//     if (vredGetVar(u"VCTSTATE", value) == RTNORM && value->resval.rint != 0) ...
//     vrutRelRb(value);
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/types.h"

// Result codes. RTNORM is the normal result; RTERROR and RTCAN are negative so that they
// cannot be mistaken for a value type.
inline constexpr int RTNORM = 5100;    // success
inline constexpr int RTERROR = -5001;  // the call failed (bad argument, unknown name, refused)
inline constexpr int RTCAN = -5002;    // the user cancelled, or no answer could be had
inline constexpr int RTREJ = -5003;    // the request was rejected as invalid in this state

// Value types (restype).
inline constexpr short RTNONE = 5000;
inline constexpr short RTREAL = 5001;
inline constexpr short RTPOINT = 5002;  // a 2D point in rpoint[0], rpoint[1]
inline constexpr short RTSHORT = 5003;
inline constexpr short RTSTR = 5005;
inline constexpr short RT3DPOINT = 5009;
inline constexpr short RTLONG = 5010;

union vr_resval {
    double rreal;
    double rpoint[3];
    short rint;
    WCHAR* rstring;
    std::int32_t rlong;
};

struct resbuf {
    resbuf* rbnext;
    short restype;
    vr_resval resval;
};

// A zeroed buffer of the type, or null when out of memory.
resbuf* vrutNewRb(int type);
// Frees every buffer of the chain and the strings of its RTSTR buffers. RTNORM.
int vrutRelRb(resbuf* chain);
// A copy of text for a result buffer (null for null).
WCHAR* vrutNewString(const WCHAR* text);
// Frees a string made by vrutNewString.
void vrutDelString(WCHAR* text);
