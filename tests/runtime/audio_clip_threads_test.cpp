// A clip built on first read: the warm-up worker, the main thread starting a
// voice and the device thread mixing may all ask at once, and the build must
// run once with every reader seeing its result.

#include "platform/audio.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace ka {
namespace {

TEST(AudioClipThreadsTest, ALazyClipIsBuiltOnceWhenManyThreadsReadItTogether) {
    std::atomic<int> builds{0};
    const AudioClip clip("tone", 44100, std::function<std::vector<float>()>([&] {
                             ++builds;
                             std::this_thread::sleep_for(std::chrono::milliseconds(5));
                             return std::vector<float>(441, 0.25f);
                         }));
    EXPECT_EQ(builds, 0) << "nothing is built before someone reads it";
    EXPECT_EQ(clip.Name(), "tone");

    constexpr int kReaders = 8;
    std::atomic<int> ready{0};
    std::vector<const float*> seen(kReaders, nullptr);
    std::vector<std::thread> readers;
    for (int r = 0; r < kReaders; ++r)
        readers.emplace_back([&, r] {
            ++ready;
            while (ready < kReaders) {
            }
            const std::vector<float>& samples = clip.Samples();
            seen[r] = samples.size() == 441 && samples.back() == 0.25f ? samples.data() : nullptr;
        });
    for (auto& t : readers)
        t.join();
    EXPECT_EQ(builds, 1);
    for (int r = 0; r < kReaders; ++r)
        EXPECT_EQ(seen[r], clip.Samples().data()) << "reader " << r;
    EXPECT_FLOAT_EQ(clip.Length(), 0.01f);
}

} // namespace
} // namespace ka
