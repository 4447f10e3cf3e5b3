// A test program of skips and failures for the harness test, which runs it through ctest as the
// suites' entries run every test program. It is no test of its own: some of its suites fail.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

TEST(Skips, Skipped)
{
    GTEST_SKIP() << "skipped as the harness test asks";
}

TEST(Passes, Passed)
{
    EXPECT_EQ(std::abs(-1), 1);
}

TEST(SkipsThenFails, Skipped)
{
    GTEST_SKIP();
}

TEST(SkipsThenFails, Failed)
{
    ADD_FAILURE() << "failed as the harness test asks";
}

// The tests skip and the process fails on its way out, after the test main has returned, once it
// has written what it found, as a check at exit does.
TEST(SkipsThenFailsOnExit, Skipped)
{
    std::atexit([] {
        std::puts("failed on the way out");
        std::fflush(stdout);
        std::_Exit(3);
    });
    GTEST_SKIP();
}
