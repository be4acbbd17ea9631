// LeakSanitizer's suppressions for this test binary: fontconfig, which the gdi part reaches
// through pango when the palette's windows and the previews first draw, keeps its
// configuration and caches for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
