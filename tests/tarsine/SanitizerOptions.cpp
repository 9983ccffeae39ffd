// The leak checker stops every thread at exit and reads its thread-local storage. The
// plug-in modules these tests load with dlopen stay loaded until the process ends,
// and reading their threads' storage of a module loaded after the thread started
// crashes the checker itself. Thread-local storage is not scanned for this program:
// the check then reports more, never less.
extern "C" const char* __lsan_default_options()
{
    return "use_tls=0";
}
