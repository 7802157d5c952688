/*
 * Checks by push and pop on a single thread which packets the queue accepts, drops and hands on.
 * The queue is bounded by both packets and bytes, and a dropped picture makes it refuse pictures
 * until the next keyframe. Closing discards what is held, while finishing still hands it on.
 */
#include "Streaming/RtmpPacketQueue.h"

#include <gtest/gtest.h>

#include <string>

namespace tessaroy::streaming {
namespace {

// The payload's size counts towards the queue's byte limit; its content is left unset.
RtmpPacketQueue::Item packet(bool video, bool keyframe, int size = 100)
{
    platform::EncodedPacket made(av_packet_alloc());
    av_new_packet(made.get(), size);
    return RtmpPacketQueue::Item {std::move(made), video, keyframe};
}

// The frames that come out, as "K" (keyframe), "P" (other picture) and "A" (sound).
std::string drain(RtmpPacketQueue& queue, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i) {
        std::optional<RtmpPacketQueue::Item> item = queue.pop();
        // A dash stands for a pop that returned nothing.
        out += !item ? '-' : !item->video ? 'A' : item->keyframe ? 'K' : 'P';
    }
    return out;
}

TEST(RtmpPacketQueue, AFullQueueDropsPicturesUpToTheNextKeyframe)
{
    // Packets of 100 bytes never come near the 1 MiB limit, so the count of three decides.
    RtmpPacketQueue queue(3, 1 << 20);
    EXPECT_TRUE(queue.push(packet(true, true)));
    EXPECT_TRUE(queue.push(packet(true, false)));
    EXPECT_TRUE(queue.push(packet(false, false)));
    EXPECT_FALSE(queue.push(packet(true, false))) << "full";
    EXPECT_EQ(drain(queue, 3), "KPA");
    // Room again, but the group of pictures has a hole: its rest goes too, until a keyframe.
    EXPECT_FALSE(queue.push(packet(true, false)));
    EXPECT_TRUE(queue.push(packet(false, false))) << "sound with room goes on";
    EXPECT_TRUE(queue.push(packet(true, true)));
    EXPECT_TRUE(queue.push(packet(true, false)));
    EXPECT_EQ(drain(queue, 3), "AKP");
    // One was refused by the full queue, the other for the missing picture before it.
    EXPECT_EQ(queue.droppedVideoPackets(), 2);
    EXPECT_EQ(queue.droppedAudioPackets(), 0);
}

TEST(RtmpPacketQueue, BytesBoundTheQueueTooAndSoundWithoutRoomIsDropped)
{
    RtmpPacketQueue queue(100, 250);
    EXPECT_TRUE(queue.push(packet(true, true, 200)));
    // 200 + 100 bytes exceed 250, although the count has ample room. The keyframe below is refused
    // for the same reason.
    EXPECT_FALSE(queue.push(packet(false, false, 100)));
    EXPECT_FALSE(queue.push(packet(true, true, 100)));
    EXPECT_EQ(queue.droppedAudioPackets(), 1);
    EXPECT_EQ(queue.droppedVideoPackets(), 1);
}

TEST(RtmpPacketQueue, ClosingWakesTheSenderAndRefusesMore)
{
    RtmpPacketQueue queue;
    EXPECT_TRUE(queue.push(packet(true, true)));
    queue.close();
    // The keyframe pushed before the close is not handed out.
    EXPECT_FALSE(queue.pop());
    EXPECT_FALSE(queue.push(packet(true, true)));
}

TEST(RtmpPacketQueue, AFinishedQueueHandsOnWhatItHeldThenEnds)
{
    RtmpPacketQueue queue;
    EXPECT_TRUE(queue.push(packet(true, true)));
    EXPECT_TRUE(queue.push(packet(false, false)));
    queue.finish();
    EXPECT_FALSE(queue.push(packet(true, false)));
    // The third pop finds the queue both finished and empty.
    EXPECT_EQ(drain(queue, 3), "KA-");
}

} // namespace
} // namespace tessaroy::streaming
