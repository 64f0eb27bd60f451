// The JVM handles SIGSEGV itself, and the leak checker's thread scan trips over the JVM's thread-local
// areas: under the sanitizers this test program leaves segfaults to the JVM, skips thread-local
// roots, and ignores what the JVM's own libraries keep to the end.
extern "C" const char* __asan_default_options() { return "handle_segv=0:allow_user_segv_handler=1"; }
extern "C" const char* __lsan_default_options() { return "use_tls=0"; }
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libjvm\nleak:libjli\nleak:libjava\nleak:libzip\nleak:libz.so\nleak:Java_java_\n"
         "leak:libglib\nleak:add_to_global_resize\n";
}
