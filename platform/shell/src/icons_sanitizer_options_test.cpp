// LeakSanitizer's suppressions for this test binary. Both libraries keep process-long state
// that is never freed: fontconfig its configuration and caches (reached through pango when
// the icon sheet draws into a DC), GIO the shared MIME database it loads on the first
// content-type call (xdgmime's caches).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libgio-2.0.so\n";
}
