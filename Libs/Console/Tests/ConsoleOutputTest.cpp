/*
 * Checks the text output of the console classes, the formatting helper and the string queue. The
 * queue is shared by the whole program, so its tests drain it before they end.
 */
#include "Console/Console.hpp"
#include "Console/ConsoleStdout.hpp"
#include "Console/ConsoleStringBuffer.hpp"

#include <gtest/gtest.h>

TEST(ConsoleOutput, PrefixesAndNoAddedLineEnds)
{
    zn::ConsoleStringBufferT Buf;
    Buf.Print("a");
    Buf.DevPrint("b\n");
    Buf.Warning("c\n");
    Buf.DevWarning("d\n");
    EXPECT_EQ(Buf.GetBuffer(), "a[Dev] b\nWarning: c\n[Dev] Warning: d\n");
}

TEST(ConsoleOutput, StdoutWritesPrefixAndText)
{
    testing::internal::CaptureStdout();
    zn::ConsoleStdoutT Con(true);
    Con.Warning("x\n");
    Con.Print("same line");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Warning: x\nsame line");
    // Output through the global pointer goes to standard output unless something else is
    // installed.
    EXPECT_EQ(zn::Console, &zn::ConsoleStdout);
}

TEST(FormatString, FormatsWholeLinesAndHandlesNull)
{
    EXPECT_EQ(FormatString("%s-%i", "a", 42), "a-42");
    EXPECT_EQ(FormatString(nullptr), "");
    // Long enough to show that the result is not cut to a small fixed buffer.
    const std::string Long(2000, 'x');
    EXPECT_EQ(FormatString("Dropped '%s'. Reason: %s\n", Long.c_str(), "Timed out!"), "Dropped '" + Long + "'. Reason: Timed out!\n");
}

TEST(StringQueue, FirstInFirstOutAcrossRefills)
{
    EXPECT_EQ(DequeueString(), nullptr);
    EnqueueString("A%d", 1);
    EnqueueString("B");
    EnqueueString(nullptr);              // queues nothing
    EXPECT_STREQ(DequeueString(), "A1");
    // Added while B still waits, so it must come out after B.
    EnqueueString("C");
    EXPECT_STREQ(DequeueString(), "B");
    EXPECT_STREQ(DequeueString(), "C");
    EXPECT_EQ(DequeueString(), nullptr);

    const std::string Long(1500, 'y');
    EnqueueString("%s", Long.c_str());
    EXPECT_EQ(std::string(DequeueString()), Long);   // whole
}

TEST(StringQueue, NeverDrainedKeepsOnlyTheNewestTexts)
{
    // A dedicated server never drains the queue: its memory must not grow with what is queued.
    for (std::size_t i = 0; i < MaxQueuedStrings + 500; i++) EnqueueString("%zu", i);

    // With 500 texts more than the limit, "0" to "499" have been dropped and "500" is the oldest
    // left.
    std::size_t Expected = 500;
    while (const char* Text = DequeueString())
    {
        ASSERT_EQ(std::string(Text), std::to_string(Expected));
        Expected++;
    }
    // Confirms that the newest text was reached with no gap.
    EXPECT_EQ(Expected, MaxQueuedStrings + 500);
}
