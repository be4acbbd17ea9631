// A shared object that is no COM server: it exports something, but no DllGetClassObject.
#include "com/server.h"

COM_EXPORT int ComNoExportVersion() {
    return 1;
}
