// A module for the module loader's tests: two exports with plain C names.
extern "C" {

__attribute__((visibility("default"))) int FsTestModuleAnswer() {
    return 42;
}

// Counts calls, so a test can tell whether two handles reach the same loaded copy.
__attribute__((visibility("default"))) int FsTestModuleNextCount() {
    static int count = 0;
    return ++count;
}
}
