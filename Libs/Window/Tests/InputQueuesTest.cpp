/*
 * Checks the two ring buffers that hold input between the window's message handling and its
 * readers. Push fills a queue, and Pop takes the oldest event and only then applies it to the key
 * or button state, so the state matches what the reader has seen and not what has arrived. The
 * tests also pin what a full queue does: both keep the oldest events and drop the new ones, but
 * only the mouse queue reports the loss.
 */
#include "Window/KeyboardQueue.hpp"
#include "Window/MouseQueue.hpp"

#include <gtest/gtest.h>

TEST(KeyboardQueue, KeepsTheFirst256EventsInOrder)
{
    KeyboardQueueT Queue;
    // With room for 256 events, the last 44 of these 300 are dropped, and keys 0 to 255 remain.
    for (int i = 0; i < 300; i++) Queue.Push(KeyboardEventT{ KeyboardEventT::CHARACTER, i });

    KeyboardEventT KE{};
    for (int i = 0; i < 256; i++)
    {
        ASSERT_TRUE(Queue.Pop(KE));
        EXPECT_EQ(KE.Key, i);
    }
    EXPECT_FALSE(Queue.Pop(KE));

    // Reading made room again, and the ring wraps around.
    EXPECT_TRUE(Queue.Push(KeyboardEventT{ KeyboardEventT::CHARACTER, 7 }));
    ASSERT_TRUE(Queue.Pop(KE));
    EXPECT_EQ(KE.Key, 7);
}

TEST(KeyboardQueue, KeyStateFollowsTheEventsAsTheyAreRead)
{
    KeyboardQueueT Queue;
    Queue.Push(KeyboardEventT{ KeyboardEventT::KEY_DOWN, 30 });
    Queue.Push(KeyboardEventT{ KeyboardEventT::CHARACTER, 'a' });
    Queue.Push(KeyboardEventT{ KeyboardEventT::KEY_UP, 30 });
    EXPECT_FALSE(Queue.GetState()[30]) << "events that are not yet read leave the state alone";

    KeyboardEventT KE{};
    ASSERT_TRUE(Queue.Pop(KE));
    EXPECT_TRUE(Queue.GetState()[30]);
    ASSERT_TRUE(Queue.Pop(KE));
    EXPECT_TRUE(Queue.GetState()[30]);
    EXPECT_FALSE(Queue.GetState()['a']) << "a character is no key";
    ASSERT_TRUE(Queue.Pop(KE));
    EXPECT_FALSE(Queue.GetState()[30]);

    Queue.Push(KeyboardEventT{ KeyboardEventT::KEY_DOWN, 0xCB });
    ASSERT_TRUE(Queue.Pop(KE));
    EXPECT_TRUE(Queue.GetState()[0xCB]);
    Queue.ClearState();
    EXPECT_FALSE(Queue.GetState()[0xCB]);
}

// Scan codes with the extended flag reach up to 0x17F and are recorded; keys past the state are
// still delivered but touch nothing.
TEST(KeyboardQueue, KeyStateCoversExtendedScanCodesAndNothingBeyond)
{
    ASSERT_EQ(KeyboardQueueT::NUM_KEYS, 0x180u);
    KeyboardQueueT Queue;
    // The state has 0x180 entries, so 0x17F is the last valid index and 0x180 the first beyond it;
    // the last two values try a huge and a negative index.
    const int Keys[] = { 0x100, 0x17F, 0x180, 0x7FFFFFFF, -1 };
    for (const int Key : Keys) Queue.Push(KeyboardEventT{ KeyboardEventT::KEY_DOWN, Key });

    KeyboardEventT KE{};
    for (const int Key : Keys)
    {
        ASSERT_TRUE(Queue.Pop(KE));
        EXPECT_EQ(KE.Key, Key);
    }
    for (unsigned i = 0; i < KeyboardQueueT::NUM_KEYS; i++) EXPECT_EQ(Queue.GetState()[i], i == 0x100 || i == 0x17F) << i;
}

TEST(MouseQueue, OverflowDropsNewEventsAndIsReportedOnce)
{
    MouseQueueT Queue;
    for (int i = 0; i < 70; i++) Queue.Push(MouseEventT{ MouseEventT::AXIS_X, i });

    MouseEventT ME{};
    // Six of the 70 events found no room. The 2 reports that loss, yet the same call still
    // delivers the oldest event, amount 0.
    EXPECT_EQ(Queue.Pop(ME), 2);
    EXPECT_EQ(ME.Amount, 0);
    for (int i = 1; i < 64; i++)
    {
        ASSERT_EQ(Queue.Pop(ME), 1);
        EXPECT_EQ(ME.Amount, i);
    }
    EXPECT_EQ(Queue.Pop(ME), 0);

    Queue.Push(MouseEventT{ MouseEventT::WHEEL, 120 });
    EXPECT_EQ(Queue.Pop(ME), 1);
}

TEST(MouseQueue, ButtonStateFollowsTheEventsAsTheyAreRead)
{
    MouseQueueT Queue;
    Queue.Push(MouseEventT{ MouseEventT::BUTTON0, 1 });
    Queue.Push(MouseEventT{ MouseEventT::BUTTON3, 1 });
    Queue.Push(MouseEventT{ MouseEventT::AXIS_Y, 1 });
    Queue.Push(MouseEventT{ MouseEventT::BUTTON0, 0 });

    MouseEventT ME{};
    Queue.Pop(ME);
    EXPECT_EQ(Queue.GetButtonsState(), 0x01);
    Queue.Pop(ME);
    // Bit n stands for button n: 0x01 | 0x08 = 0x09. The axis event that follows changes nothing,
    // and releasing button 0 leaves 0x08.
    EXPECT_EQ(Queue.GetButtonsState(), 0x09);
    Queue.Pop(ME);
    EXPECT_EQ(Queue.GetButtonsState(), 0x09);
    Queue.Pop(ME);
    EXPECT_EQ(Queue.GetButtonsState(), 0x08);
}
