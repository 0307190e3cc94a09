// One movie file demuxed and decoded with FFmpeg's libraries on threads of their own.
//
// The reading thread demuxes, decodes the sound into a ring of samples in the output's format
// (movies/sample_ring.h) and queues the picture packets; the picture thread decodes them into a
// short queue of frames, still in the movie's own format. The threads own only their buffers: the
// user-interface thread takes frames from the queue (told by `frameReady`, which the picture
// thread calls when a frame arrives in a queue the loop found empty, and at the end of the
// pictures) and converts each one, scaled to the size it is shown at, straight into the pixels it
// is drawn to: no screen-sized copy is made on the way. The sound device's thread takes samples.
// Both threads wait, never spin, when their queue is full.
#pragma once

#include "movies/sample_ring.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;
struct SwrContext;

namespace altavex {

// Interleaved samples of the sound output.
struct SampleFormat {
    enum class Kind { S16, F32 } kind = Kind::S16;
    int rate = 22050;
    int channels = 2;
    int BytesPerFrame() const { return channels * (kind == Kind::S16 ? 2 : 4); }
};

// A decoded picture as the decoder made it (its planes are the decoder's own buffers, handed back
// when the frame goes). The release is a function of the decoder's code, which the player may
// reach only through the module it was loaded from.
using FrameRelease = void (*)(AVFrame*);
struct MovieFrame {
    std::int64_t ptsMs = 0;  // from the start of the movie
    std::unique_ptr<AVFrame, FrameRelease> picture{nullptr, nullptr};
};

class MovieDecoder {
public:
    // Opens the file and the decoders of its first picture and first sound stream. Nothing when
    // the file cannot be opened or has neither; `error` then says why.
    static std::unique_ptr<MovieDecoder> Open(const std::filesystem::path& file, std::string& error);
    ~MovieDecoder();
    MovieDecoder(const MovieDecoder&) = delete;
    MovieDecoder& operator=(const MovieDecoder&) = delete;

    bool HasVideo() const { return video_ != nullptr; }
    bool HasAudio() const { return audio_ != nullptr; }
    int VideoWidth() const;
    int VideoHeight() const;
    // The time from one picture to the next (40 ms when the file does not say).
    double FrameIntervalMs() const { return frameIntervalMs_; }
    // Where the movie's sound starts, from the start of the movie.
    std::int64_t AudioStartMs() const { return audioStartMs_; }

    // Prepares scaling to width x height; false when FFmpeg cannot scale to it.
    bool SetOutputSize(int width, int height);
    int OutputWidth() const { return outWidth_; }
    int OutputHeight() const { return outHeight_; }
    // Starts the threads. Without `sound` the sound stream is skipped; so it is when FFmpeg cannot
    // convert the sound to `sound` (PlaysSound then says no).
    void Start(std::optional<SampleFormat> sound, std::function<void()> frameReady);
    // Whether the sound is decoded for the device: asked for, there, and convertible.
    bool PlaysSound() const { return sound_.has_value(); }
    // Ends the threads; the decoder can then only be destroyed.
    void Stop();

    // ---- user-interface thread ----
    // The time of the next frame, if one is decoded; the frame stays queued. Asked with the queue
    // empty, it makes the next frame decoded call `frameReady`: only then is the loop woken.
    std::optional<std::int64_t> NextFramePts();
    // Removes the next frame.
    std::optional<MovieFrame> TakeFrame();
    // Converts `frame`, scaled to the output size, into ARGB8888 pixels (alpha 255) at `pixels`,
    // rows `pitch` bytes apart. FFmpeg's fast converters want both on 16-byte boundaries. False
    // when it cannot, and the pixels are then black.
    bool DrawFrame(const MovieFrame& frame, std::uint8_t* pixels, int pitch);
    // Every picture has been decoded and taken.
    bool PicturesEnded();
    // Every sample has been handed out, and there will be no more: the sound was read to its end,
    // or its conversion failed on the way (what was converted before plays).
    bool SoundEnded();

    // ---- sound device's thread ----
    // Copies up to `bytes` bytes of samples; returns how many there were.
    std::size_t ReadSamples(std::uint8_t* out, std::size_t bytes);

private:
    MovieDecoder() = default;
    void ReadingThread();
    void PictureThread();
    void DecodeSound(const AVPacket* packet);
    void FinishPictures();

    AVFormatContext* format_ = nullptr;
    AVCodecContext* video_ = nullptr;
    AVCodecContext* audio_ = nullptr;
    int videoStream_ = -1, audioStream_ = -1;
    double videoTimeBase_ = 0, audioTimeBase_ = 0;  // seconds per tick
    std::int64_t startTicksUs_ = 0;                 // the file's start time
    double frameIntervalMs_ = 40;
    std::int64_t audioStartMs_ = 0;
    SwsContext* scaler_ = nullptr;  // the user-interface thread's
    SwrContext* resampler_ = nullptr;
    int outWidth_ = 0, outHeight_ = 0;
    std::optional<SampleFormat> sound_;
    // The reader's marks: it keeps this much sound decoded ahead, and below the low one it reads on
    // past the picture packets' limit.
    std::size_t soundAheadBytes_ = 0, soundLowBytes_ = 0;
    std::function<void()> frameReady_;

    std::mutex mutex_;
    std::condition_variable changed_;
    // The picture thread's own wake-ups, so that neither the sound device nor the reader's sound
    // wakes it for nothing: a packet queued, a frame taken, the reading ended, the stop.
    std::condition_variable picturesChanged_;
    bool frameWanted_ = false;  // the loop found the queue empty: tell it of the next frame
    bool stopping_ = false;
    bool readingEnded_ = false;
    bool picturesDecoded_ = false;
    bool soundFailed_ = false;  // a conversion failed: the sound stops where it is
    std::deque<AVPacket*> picturePackets_;
    std::deque<MovieFrame> frames_;
    SampleRing samples_;  // decoded sound, a little more than the reader keeps ahead
    std::thread reader_, pictures_;
};

}  // namespace altavex
