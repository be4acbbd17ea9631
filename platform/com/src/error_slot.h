// Between the error objects and activation: the thread's last CoUninitialize empties the
// thread's error slot before it frees the server modules, whose objects the slot may hold.
#pragma once

namespace com::internal {

void ClearThreadErrorInfo();

}  // namespace com::internal
