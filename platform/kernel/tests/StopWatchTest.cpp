/*
 * Checks the stop watch's report, which goes to standard output when the watch is destroyed, and
 * its elapsed time across suspend, resume, lap and reset. Times are compared by lower bound, order
 * or equality and have no upper limit, so a busy machine does not fail the tests.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include <OS.h>
#include <StopWatch.h>

namespace {

TEST(StopWatchTest, ReportsOnStandardOutputUnlessSilent)
{
    testing::internal::CaptureStdout();
    {
        BStopWatch silent("quiet", true);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    testing::internal::CaptureStdout();
    {
        // The inner block destroys the watch, and so prints its report, before the captured text
        // is fetched.
        BStopWatch watch("RenderRuber lq no mmx");
    }
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(std::regex_match(
        output, std::regex("StopWatch \"RenderRuber lq no mmx\": [0-9]+ usecs\\.\n")))
        << output;

    testing::internal::CaptureStdout();
    {
        BStopWatch watch("laps");
        watch.Lap();
        watch.Lap();
    }
    const std::string laps = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(std::regex_match(laps, std::regex("StopWatch \"laps\": [0-9]+ usecs\\.\n"
                                                  "    lap 1: [0-9]+ usecs\\.\n"
                                                  "    lap 2: [0-9]+ usecs\\.\n")))
        << laps;
}

TEST(StopWatchTest, SuspendedTimeDoesNotCount)
{
    BStopWatch watch("suspend", true);
    EXPECT_STREQ(watch.Name(), "suspend");
    snooze(1000);
    EXPECT_GE(watch.ElapsedTime(), 1000);
    watch.Suspend();
    const bigtime_t frozen = watch.ElapsedTime();
    snooze(2000);
    EXPECT_EQ(watch.ElapsedTime(), frozen);
    // Suspending twice must not move the frozen time.
    watch.Suspend();
    EXPECT_EQ(watch.ElapsedTime(), frozen);
    watch.Resume();
    EXPECT_GE(watch.ElapsedTime(), frozen);

    const bigtime_t first = watch.Lap();
    const bigtime_t second = watch.Lap();
    EXPECT_GE(first, frozen);
    EXPECT_GE(second, first);

    watch.Suspend();
    // Reset while suspended, so the time is exactly 0; a running watch could already have moved
    // on.
    watch.Reset();
    EXPECT_EQ(watch.ElapsedTime(), 0);
    watch.Resume();
    EXPECT_GE(watch.ElapsedTime(), 0);
}

} // namespace
