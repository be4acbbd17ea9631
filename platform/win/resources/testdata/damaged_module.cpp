// A module whose resource blob is cut short: its header announces more bytes than it holds.
#include <cstddef>

namespace {
alignas(8) const
    unsigned char kBlob[] = {'V', 'R', 'R', 'S', 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
}  // namespace

extern "C" __attribute__((visibility("default"))) const unsigned char* ContoraResourceBlob(
    std::size_t* size) {
    *size = sizeof kBlob;
    return kBlob;
}
