// The build itself: the sanitizers it was asked for reached the compiler.
#include <gtest/gtest.h>

namespace {

// A sanitizer build that silently lost its flags would pass every test while checking
// nothing; this fails it instead.
TEST(Build, SanitizersReachTheCompilerWhenAsked) {
#ifdef PUNYCODE_EXPECT_SANITIZERS
#ifndef __SANITIZE_ADDRESS__
  FAIL() << "built without -fsanitize=address";
#endif
#else
  SUCCEED();
#endif
}

}  // namespace
