// Sanitizer settings built into every test program, so a test behaves the same
// whether CTest, a debugger or a developer's shell starts it.

extern "C" const char* __asan_default_options() { return "detect_leaks=1:halt_on_error=1"; }

extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

// System libraries that keep process-wide caches (fonts, type registries)
// until exit; anything of ours still counts.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n"
           "leak:libpango\n"
           "leak:libcairo\n"
           "leak:libglib\n"
           "leak:libgobject\n"
           "leak:libharfbuzz\n"
           "leak:libQt6\n"
           "leak:libdbus\n"
           // The HEVC encoder keeps its thread pool's tables until exit.
           "leak:libx265\n";
}
