/*
 * Registers each TempMapBase at construction so that AfxDeleteTempMaps can clear them all; a map
 * must stay alive until the last such call.
 */
#include "framework/temp_maps.h"

#include <vector>

namespace framework {
namespace {

std::vector<TempMapBase*>& AllTempMaps() {
    static std::vector<TempMapBase*> maps;
    return maps;
}

}  // namespace

TempMapBase::TempMapBase() {
    AllTempMaps().push_back(this);
}

}  // namespace framework

void AfxDeleteTempMaps() {
    for (framework::TempMapBase* map : framework::AllTempMaps()) {
        map->Clear();
    }
}
