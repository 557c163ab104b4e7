/*
 * Checks which array an envelope exposes, whether it counts as borrowed, and how its ends and
 * count follow from what it is given.
 */
#include <gtest/gtest.h>

#include "TBCEnvelopeUL.h"

namespace {

TEST(TBCEnvelopeULTest, OwnedAndBorrowedArrays)
{
    TBCEnvelopeUL owned(20, false);
    ASSERT_NE(owned.Envelope(), nullptr);
    EXPECT_EQ(owned.Count(), 20);
    EXPECT_FALSE(owned.IsBorrowed());
    EXPECT_EQ(owned.Envelope()[19], 0.0f);
    EXPECT_EQ(owned.Left(), 0.0f);
    // The right end is the last index, so 20 samples give 19.
    EXPECT_EQ(owned.Right(), 19.0f);

    float samples[5] = {1, 0.5f, 0, 0, 0};
    owned.SetEnvelope(samples, 5);
    EXPECT_EQ(owned.Envelope(), samples);
    EXPECT_EQ(owned.Count(), 5);
    EXPECT_TRUE(owned.IsBorrowed());
    // A negative count is stored as 0.
    owned.SetEnvelope(samples, -4);
    EXPECT_EQ(owned.Count(), 0);

    TBCEnvelopeUL none(-3, false);
    EXPECT_EQ(none.Envelope(), nullptr);
    EXPECT_EQ(none.Count(), 0);

    owned.SetLeft(2);
    owned.SetRight(9);
    owned.SetPrecisition(1.0f);
    EXPECT_EQ(owned.Left(), 2.0f);
    EXPECT_EQ(owned.Right(), 9.0f);
    EXPECT_EQ(owned.Precisition(), 1.0f);
}

} // namespace
