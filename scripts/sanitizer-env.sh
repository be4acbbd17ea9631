# Sourced by the build and test scripts for the sanitize configuration: how the sanitizers
# report, and the system-library leaks LeakSanitizer is told to ignore. Programs built with
# the sanitizers also run during the build (the sample drawing generator, the gallery).
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lsan.supp:print_suppressions=0
