#include "palette/registered_messages.h"

#include "win/message_queue.h"

namespace contora {
namespace {

// Registered while the module's static objects are made, that is once per load of the
// module, before the host sends it anything.
const RegisteredMessages kMessages = {
    RegisterWindowMessageW(u"EnableViewSizing"),
    RegisterWindowMessageW(u"SetStatusBarText"),
    RegisterWindowMessageW(u"ResizeOptViews"),
    RegisterWindowMessageW(u"OnHideDescPane"),
    RegisterWindowMessageW(u"OnLoadSelNodeInHistory"),
    RegisterWindowMessageW(u"DelayedDestroyFinder"),
};

}  // namespace

const RegisteredMessages& Messages() {
    return kMessages;
}

}  // namespace contora
