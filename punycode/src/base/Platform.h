// The platform switches, each on where the compiler offers the feature, and all off
// when PUNYCODE_PORTABLE is defined (the CMake option of that name), so that one build runs
// every portable fallback on any machine. Internal to the library.
#ifndef PUNYCODE_SRC_BASE_PLATFORM_H
#define PUNYCODE_SRC_BASE_PLATFORM_H

// SSE2 intrinsics: the register encoders and the on-stack decoder's copy.
#if defined(__SSE2__) && !defined(PUNYCODE_PORTABLE)
#define PUNYCODE_SSE2 1
#include <emmintrin.h>
#else
#define PUNYCODE_SSE2 0
#endif

// 128-bit products: division by a table of reciprocals.
#if defined(__SIZEOF_INT128__) && !defined(PUNYCODE_PORTABLE)
#define PUNYCODE_INT128 1
#else
#define PUNYCODE_INT128 0
#endif

// GNU vector extensions: the ranked encoder's sixteen comparisons at once.
#if defined(__GNUC__) && !defined(PUNYCODE_PORTABLE)
#define PUNYCODE_VECTORS 1
#else
#define PUNYCODE_VECTORS 0
#endif

// glibc's memrchr: the last delimiter of a long text.
#if defined(__GLIBC__) && !defined(PUNYCODE_PORTABLE)
#define PUNYCODE_MEMRCHR 1
#else
#define PUNYCODE_MEMRCHR 0
#endif

#endif  // PUNYCODE_SRC_BASE_PLATFORM_H
