#define MSG "text %d\n" \
  "more"
#include <a//b.h>
int x = 1'000; // a comment
/* block

   end */ char c = '"';
const char* s = "Total: %5.2f%%\n \x41\u00e9";
