// Showing and closing the palette: the palette set is made by the first show and lives until
// shut-down, being only shown and hidden. The shown state goes to the host (VCTSetState).
#pragma once

namespace contora {

// Makes the palette set when there is none (a set whose creation failed is discarded, so the
// next show tries again), shows it in the host's main frame and reports it shown. Nothing is
// shown or reported when the set cannot be made.
void ShowPalette();

// Hides the palette set when there is one; reports it hidden in every case.
void ClosePalette();

// Deletes the palette set (its frame and views with it), for shut-down.
void DeletePalette();

}  // namespace contora
