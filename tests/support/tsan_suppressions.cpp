// What ThreadSanitizer is told to pass over in the test programs.
//
// cpp-httplib comes as a compiled library built without ThreadSanitizer: the
// atomics its server's worker threads hand requests over with are inlined
// into it, out of the sanitizer's sight, so it reports races between two of
// the library's own workers on the library's own memory. Calls from that
// library are not judged; our handlers, compiled with the sanitizer, still
// are.
extern "C" const char* __tsan_default_suppressions();
extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:libcpp-httplib.so\n";
}
