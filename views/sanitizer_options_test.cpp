// LeakSanitizer's suppressions for this test binary: fontconfig, which the gdi part reaches
// through pango when the palette's windows first draw, keeps its configuration and caches for
// the life of the process; GIO keeps the shared MIME database it loads on the first
// content-type call (the folders tab's type names and icons through SHGetFileInfoW).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libgio-2.0.so\n";
}
