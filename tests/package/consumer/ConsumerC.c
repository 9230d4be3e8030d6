/* Converts a name with the installed library's C interface, as a C99 program, and prints the
 * result, the error codes of a name in error and the version, in ASCII. */
#include <punycode/PunyCodeC.h>

#include <stdio.h>
#include <string.h>

int main(void) {
  static const char name[] = "B\xC3\xBC" "cher.de";
  char ascii[64];
  char codes[16];
  size_t length = sizeof ascii;
  size_t codesLength = sizeof codes;
  TPunyCodeIdnaErrors errors = 0;
  int ok = PunyCodeIdnaToAscii(name, strlen(name), pfDefault, ascii, &length, &errors) ==
           prSuccess;
  ok = ok && PunyCodeIdnaToAscii("a\xFF", 2, pfDefault, NULL, &length, &errors) == prNameError;
  ok = ok && PunyCodeIdnaErrorCodes(errors, codes, &codesLength) == prSuccess;
  length = sizeof ascii;
  ok = ok && PunyCodeIdnaToAscii(name, strlen(name), pfDefault, ascii, &length, NULL) ==
             prSuccess;
  printf("%.*s %.*s %s\n", (int)length, ascii, (int)codesLength, codes, PUNYCODE_VERSION_STRING);
  return ok ? 0 : 1;
}
