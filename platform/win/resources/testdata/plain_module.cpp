// A module without resources.
extern "C" __attribute__((visibility("default"))) int PlainModuleAnswer() {
    return 42;
}
