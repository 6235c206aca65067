// The contact sheet draws its labels with Pango, whose font caches live until
// exit. The same list as tests/lsan.supp, built in so the engine tests hold to
// it however they are started.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n"
           "leak:libpango\n"
           "leak:libcairo\n"
           "leak:libglib\n"
           "leak:libgobject\n"
           "leak:libharfbuzz\n";
}
