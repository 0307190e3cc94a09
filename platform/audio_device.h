// The one sound device of the program, shared by the wave sounds and a movie's sound through
// SDL_mixer. It is opened when a sound first needs it and closed after a spell of silence: an
// open SDL device wakes its thread for every buffer even while nothing plays, so a front end that
// kept it open would never be idle.
//
// The slow steps stay off the user-interface thread. When the device is made, a thread of its own
// tries SDL's default audio driver once; on a machine without a sound card that try fails there,
// and the fallback to SDL's silent dummy driver is settled before the first sound, while the
// first pictures are already on screen. A close waits for the device's last buffers, so it runs on
// a thread of its own as well; an open waits for either to finish.
//
// Everything else runs on the event loop's thread. The silence is counted by a one-shot timer of
// the loop, which runs only while the device is open: from the end of the last sound started
// (SoundFor), and not at all while someone holds the device (a movie's sound, whose end is not
// known in advance).
#pragma once

#include "platform/event_loop.h"
#include "platform/mixer_library.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace altavex {

// The format the open device plays in: samples per second, SDL's sample format, channels.
struct DeviceFormat {
    int rate = 0;
    std::uint16_t format = 0;
    int channels = 0;
    int BytesPerSecond() const;
    bool operator==(const DeviceFormat&) const = default;
};

class AudioDevice {
public:
    // How long the device stays open after the last sound.
    static constexpr std::uint32_t kSilenceMs = 2000;
    // The mixer's format: 22.05 kHz stereo, in buffers of 512 sample frames (23 ms): a click waits
    // for the next buffer, and with the device open that wait is most of the time from the press
    // to the sound.
    static constexpr int kRate = 22050;
    static constexpr int kChannels = 2;
    static constexpr int kBufferFrames = 512;
    // A movie's sound in buffers of 2048 frames (93 ms): its pictures follow the sound's own
    // clock, so it needs no short wait, and the device's thread wakes a quarter as often.
    static constexpr int kLongBufferFrames = 2048;
    enum class Buffers { Short, Long };

    // The mixer library is loaded by the first open, on the thread that opens: a load on another
    // thread during start-up would hold the dynamic loader while SDL loads its own libraries.
    explicit AudioDevice(EventLoop& loop, std::uint32_t silenceMs = kSilenceMs,
                         MixerLibrary& mixer = MixerLibrary::Process());
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens the device unless it is open. False when no device opens, not even the dummy one: the
    // program then stays silent and everything else goes on. Long buffers are for a sound that
    // will hold the device: one open with short buffers and silent, unheld, is opened again with
    // long ones; an open device is otherwise left as it is.
    bool Open(Buffers buffers = Buffers::Short);
    bool IsOpen() const { return open_; }
    // How the open device's buffers are cut.
    Buffers OpenBuffers() const { return buffers_; }
    // The mixer's functions; only after an open succeeded.
    const MixerFunctions& Mixer() const { return *mix_; }
    // The open device's format; nothing while it is closed or when the mixer gives none.
    std::optional<DeviceFormat> OpenFormat() const;
    // Runs on the loop's thread after each open: settings kept while the mixer was not loaded (the
    // wave volume) are handed to it.
    void OnOpened(std::function<void()> opened) { opened_ = std::move(opened); }
    // How often the device has been opened: whoever sets the mixer up (its channels, its
    // callbacks) does so again when this has changed, since a close forgets them.
    std::uint64_t Opens() const { return opens_; }

    // A sound of `length` starts now: the silence is counted from its end.
    void SoundFor(std::chrono::milliseconds length);
    // The device stays open from Hold to the matching Release. Open with long buffers, it closes
    // at the last release, so that the next click finds short ones.
    void Hold();
    void Release();

    // Waits until the start-up preparation and a close under way have finished (an open does this
    // itself; tests and benchmarks use it to see the mixer closed).
    void WaitIdle();

private:
    // On the preparing thread: tries the default driver, and leaves the audio subsystem down.
    void Prepare();
    void ArmClose();
    void OnSilence();
    void Close();

    EventLoop& loop_;
    MixerLibrary& mixer_;
    const MixerFunctions* mix_ = nullptr;
    std::function<void()> opened_;
    std::uint32_t silenceMs_;
    Timer closeTimer_;
    // The preparation, then each close; one at a time, joined before the mixer is used again.
    std::thread worker_;
    // Written by the preparation, read after it was joined.
    bool defaultFailed_ = false;
    std::string defaultError_;
    bool dummyChosen_ = false;
    bool unavailable_ = false;
    bool open_ = false;
    Buffers buffers_ = Buffers::Short;
    std::uint64_t opens_ = 0;
    int holds_ = 0;
    std::uint64_t soundsEndAt_ = 0;
};

}  // namespace altavex
