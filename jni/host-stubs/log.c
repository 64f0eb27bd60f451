/* Stand-in for the phone's log library: lines go to standard error instead of the system log. */
#include <stdio.h>

int __android_log_write(int priority, const char* tag, const char* text) {
  return fprintf(stderr, "%d %s: %s\n", priority, tag ? tag : "", text ? text : "");
}
