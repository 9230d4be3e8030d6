// What the library asks of the compiler beyond the standard, spelled once. Internal; every
// layer may include it.
#ifndef PUNYCODE_SRC_BASE_COMPILER_H
#define PUNYCODE_SRC_BASE_COMPILER_H

// A step of a hot loop that must be inlined whatever the compiler's size heuristics say:
// the fast paths are written as small steps and measured as one loop.
#if defined(__GNUC__)
#define PUNYCODE_ALWAYS_INLINE [[gnu::always_inline]] inline
#else
#define PUNYCODE_ALWAYS_INLINE inline
#endif

#endif  // PUNYCODE_SRC_BASE_COMPILER_H
