// How long a click takes to reach the sound device: from Play() to the first buffer the mixer hands
// the device with the click's samples in it, on a closed device (the silence closed it) and on an
// open one, each press at another point of the device's buffer. Prints the median and the largest
// of each beside the goal (for scripts/bench).
#include "platform/audio_device.h"
#include "platform/event_loop.h"
#include "platform/event_source.h"
#include "platform/sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

using Instant = std::chrono::steady_clock::time_point;

// Watches what the mixer hands the device, on the device's thread: the first buffer that is not
// silence after Arm is the click's.
struct FirstSound {
    std::mutex mutex;
    std::condition_variable heard;
    bool armed = false;
    std::optional<Instant> at;

    void Arm() {
        std::lock_guard lock(mutex);
        armed = true;
        at.reset();
    }
    static void PostMix(void* self, Uint8* stream, int bytes) {
        auto* watch = static_cast<FirstSound*>(self);
        std::lock_guard lock(watch->mutex);
        if (!watch->armed || std::all_of(stream, stream + bytes, [](Uint8 b) { return b == 0; })) return;
        watch->armed = false;
        watch->at = std::chrono::steady_clock::now();
        watch->heard.notify_all();
    }
    std::optional<Instant> Wait() {
        std::unique_lock lock(mutex);
        heard.wait_for(lock, std::chrono::seconds(5), [this] { return at.has_value(); });
        return at;
    }
};

struct Figures {
    std::vector<double> ms;
    double Median() {
        std::sort(ms.begin(), ms.end());
        return ms.empty() ? 0 : ms[ms.size() / 2];
    }
    double Largest() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

}  // namespace

int main(int argc, char** argv) {
    using namespace altavex;
    if (argc != 2) {
        std::fprintf(stderr, "usage: audio_bench click.wav\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return 1;
    int status = 0;
    {
        ManualClock clock;
        ScriptedEventSource input(clock);
        EventLoop loop(clock, input);
        AudioDevice device(loop);
        MixerSoundPlayer sound(device);
        FirstSound watch;
        Figures closed, open;
        if (!device.Open()) {
            std::fprintf(stderr, "audio_bench: no sound device\n");
            return 1;
        }
        device.Mixer().SetPostMix(&FirstSound::PostMix, &watch);  // the mixer keeps it through a close
        constexpr int kRuns = 15;
        for (int run = 0; run < 2 * kRuns && status == 0; ++run) {
            const bool reopen = run % 2 == 0;
            if (reopen) {
                clock.Advance(60000);
                loop.RunDueTimers();
                device.WaitIdle();
            }
            // A press comes at any point of the device's buffer: on an open device the wait for
            // the next buffer is part of the figure.
            std::this_thread::sleep_for(std::chrono::microseconds(run * 7919 % 46000));
            watch.Arm();
            const Instant played = std::chrono::steady_clock::now();
            // Synchronous, so that the next click starts in silence.
            sound.Play(argv[1], PlayMode::Sync);
            const auto at = watch.Wait();
            if (!at) {
                std::fprintf(stderr, "audio_bench: the click never reached the device\n");
                status = 1;
                break;
            }
            (reopen ? closed : open).ms.push_back(std::chrono::duration<double, std::milli>(*at - played).count());
        }
        device.Mixer().SetPostMix(nullptr, nullptr);
        if (status == 0) {
            std::printf("click to the sound device: closed device median %.1f ms, largest %.1f ms; open device median %.1f ms, "
                        "largest %.1f ms (goal: 30 ms)\n",
                        closed.Median(), closed.Largest(), open.Median(), open.Largest());
        }
    }
    SDL_Quit();
    return status;
}
