/*
 * Decodes a local movie with FFmpeg on two threads. The reading thread demuxes packets, decodes
 * sound itself into the ring samples_, and queues picture packets in picturePackets_. The picture
 * thread decodes those packets into frames_. The player takes pictures through NextFramePts,
 * TakeFrame and DrawFrame, and sound through ReadSamples. All queues and flags are shared under
 * mutex_: changed_ wakes the reader and the sound writer, and picturesChanged_ wakes the picture
 * thread. The order of calls is Open, SetOutputSize before drawing, Start to launch the threads,
 * then Stop, which the destructor also runs.
 */
#include "movies/movie_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace altavex {

namespace {

// Decoded pictures kept ahead of the screen; the picture thread waits when they are all there.
constexpr std::size_t kQueuedFrames = 4;
// Picture packets read ahead; the reader goes on past this only while the sound runs short.
constexpr std::size_t kQueuedPackets = 96;
// This ceiling applies only while sound runs short. It lets the reader get past a long run of
// picture packets to reach more sound.
constexpr std::size_t kMostPackets = 2048;
// Sound decoded ahead, in seconds; below the low mark the reader does not wait for pictures.
constexpr double kSoundAheadSeconds = 2.0;
constexpr double kSoundLowSeconds = 0.3;
// The ring's room beyond what the reader keeps ahead: the sound of the packet read last. A frame
// that does not fit waits for the device to take some.
constexpr double kSoundRingSeconds = kSoundAheadSeconds + 0.5;

// Copies FFmpeg's text for a negative error code into a std::string before the stack buffer goes
// away.
std::string FfmpegError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Returns an opened codec context for the stream, or null with error set. When setup fails after
// allocation, avcodec_free_context frees the context and nulls the pointer, so null is what gets
// returned.
AVCodecContext* OpenDecoder(AVFormatContext* format, int stream, std::string& error) {
    const AVCodecParameters* parameters = format->streams[stream]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    if (!codec) {
        error = "no decoder for its stream";
        return nullptr;
    }
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (!context) {
        error = "out of memory";
        return nullptr;
    }
    // One thread per decoder: a menu movie is small, and more would only cost start-up.
    context->thread_count = 1;
    int result = avcodec_parameters_to_context(context, parameters);
    if (result >= 0) result = avcodec_open2(context, codec, nullptr);
    if (result < 0) {
        error = FfmpegError(result);
        avcodec_free_context(&context);
    }
    return context;
}

void ReleaseFrame(AVFrame* frame) {
    av_frame_free(&frame);
}

// A zero denominator yields 0 instead of a division by zero. The time bases and the guessed frame
// rate all go through this.
double Seconds(AVRational r) {
    return r.den ? av_q2d(r) : 0.0;
}

}  // namespace

std::unique_ptr<MovieDecoder> MovieDecoder::Open(const std::filesystem::path& file, std::string& error) {
    // The destructor of d frees whatever was opened so far, so each early return below cleans up.
    // No threads exist yet, so its Stop joins nothing.
    std::unique_ptr<MovieDecoder> d(new MovieDecoder);
    // A movie is a local file: a playlist inside it must not reach out to the network.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    int result = avformat_open_input(&d->format_, file.string().c_str(), nullptr, &options);
    av_dict_free(&options);
    if (result < 0) {
        error = FfmpegError(result);
        return nullptr;
    }
    result = avformat_find_stream_info(d->format_, nullptr);
    if (result < 0) {
        error = FfmpegError(result);
        return nullptr;
    }
    AVFormatContext* format = d->format_;
    // The format start time is in AV_TIME_BASE units (microseconds). It is subtracted from every
    // timestamp, so the movie's times start near 0.
    d->startTicksUs_ = format->start_time != AV_NOPTS_VALUE ? format->start_time : 0;
    d->videoStream_ = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    // The sound stream is chosen in relation to the picture stream. When there is no picture
    // stream, -1 leaves that relation open.
    d->audioStream_ = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, d->videoStream_, nullptr, 0);
    if (d->videoStream_ >= 0) {
        d->video_ = OpenDecoder(format, d->videoStream_, error);
        if (!d->video_) return nullptr;
        AVStream* stream = format->streams[d->videoStream_];
        d->videoTimeBase_ = Seconds(stream->time_base);
        const double rate = Seconds(av_guess_frame_rate(format, stream, nullptr));
        // For example, 25 frames a second gives 40 ms. When no rate can be guessed,
        // frameIntervalMs_ keeps its earlier value.
        if (rate > 0) d->frameIntervalMs_ = 1000.0 / rate;
    }
    if (d->audioStream_ >= 0) {
        d->audio_ = OpenDecoder(format, d->audioStream_, error);
        if (!d->audio_) return nullptr;
        AVStream* stream = format->streams[d->audioStream_];
        d->audioTimeBase_ = Seconds(stream->time_base);
        if (stream->start_time != AV_NOPTS_VALUE) {
            // For example, a sound time base of 1/44100, a start_time of 44100 and a format start
            // of 0.5 s give 1000 - 500 = 500 ms. A negative result becomes 0.
            d->audioStartMs_ = std::max<std::int64_t>(
                0,
                static_cast<std::int64_t>(stream->start_time * d->audioTimeBase_ * 1000.0 - d->startTicksUs_ / 1000.0));
        }
    }
    if (!d->video_ && !d->audio_) {
        error = "no picture and no sound in it";
        return nullptr;
    }
    return d;
}

MovieDecoder::~MovieDecoder() {
    Stop();
    for (AVPacket* packet : picturePackets_) av_packet_free(&packet);
    sws_freeContext(scaler_);
    swr_free(&resampler_);
    avcodec_free_context(&video_);
    avcodec_free_context(&audio_);
    avformat_close_input(&format_);
}

int MovieDecoder::VideoWidth() const {
    return video_ ? video_->width : 0;
}

int MovieDecoder::VideoHeight() const {
    return video_ ? video_->height : 0;
}

bool MovieDecoder::SetOutputSize(int width, int height) {
    if (!video_) return true;
    // Either size being zero or less is refused. A movie without pictures accepts any size, since
    // it has nothing to scale.
    if (width <= 0 || height <= 0 || video_->width <= 0 || video_->height <= 0) return false;
    outWidth_ = width;
    outHeight_ = height;
    // When the pixel format is not yet known, no scaler is made here. DrawFrame makes one through
    // sws_getCachedContext from the first picture's format.
    if (video_->pix_fmt == AV_PIX_FMT_NONE) return true;  // known at the first picture
    scaler_ = sws_getContext(video_->width, video_->height, video_->pix_fmt, width, height, AV_PIX_FMT_BGRA,
                             SWS_BILINEAR, nullptr, nullptr, nullptr);
    return scaler_ != nullptr;
}

void MovieDecoder::Start(std::optional<SampleFormat> sound, std::function<void()> frameReady) {
    frameReady_ = std::move(frameReady);
    // Sound is decoded only when the caller asks for a format and the movie has sound. If the
    // resampler cannot be set up, sound_ is not set, so the reader skips sound packets and
    // SoundEnded reports the end at once.
    if (audio_ && sound) {
        AVChannelLayout layout;
        av_channel_layout_default(&layout, sound->channels);
        const AVSampleFormat kind = sound->kind == SampleFormat::Kind::S16 ? AV_SAMPLE_FMT_S16 : AV_SAMPLE_FMT_FLT;
        if (swr_alloc_set_opts2(&resampler_, &layout, kind, sound->rate, &audio_->ch_layout, audio_->sample_fmt,
                                audio_->sample_rate, 0, nullptr) >= 0 &&
            swr_init(resampler_) >= 0) {
            sound_ = sound;
            // For example, at 44100 frames a second and 4 bytes per frame, the low mark of 0.3 s
            // is 13230 frames, or 52920 bytes, and 2 s is 352800 bytes.
            const auto bytesFor = [&](double seconds) {
                return static_cast<std::size_t>(seconds * sound->rate) * sound->BytesPerFrame();
            };
            samples_.Reset(bytesFor(kSoundRingSeconds));
            soundAheadBytes_ = bytesFor(kSoundAheadSeconds);
            soundLowBytes_ = bytesFor(kSoundLowSeconds);
        }
        av_channel_layout_uninit(&layout);
    }
    // The threads start only after the ring and the marks are set, because the reader copies the
    // marks once when it begins.
    reader_ = std::thread([this] { ReadingThread(); });
    if (video_) pictures_ = std::thread([this] { PictureThread(); });
}

void MovieDecoder::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    picturesChanged_.notify_all();
    if (reader_.joinable()) reader_.join();
    if (pictures_.joinable()) pictures_.join();
}

void MovieDecoder::ReadingThread() {
    AVPacket* packet = av_packet_alloc();
    // Copied once without the lock: Start sets both values before this thread exists.
    const std::size_t soundAhead = soundAheadBytes_;
    const std::size_t soundLow = soundLowBytes_;
    while (packet) {
        {
            std::unique_lock lock(mutex_);
            // The reader waits while the ring holds two seconds of sound or more. Otherwise it
            // reads on while fewer than 96 picture packets are queued, or fewer than 2048 when
            // sound is below the low mark. For example, 100 packets with 0.1 s of sound lets it
            // read on, while 100 packets with 1 s makes it wait.
            changed_.wait(lock, [&] {
                if (stopping_) return true;
                const bool decodingSound = sound_ && !soundFailed_;
                const std::size_t sound = samples_.Size();
                if (decodingSound && sound >= soundAhead) return false;
                const bool soundShort = decodingSound && sound < soundLow;
                return picturePackets_.size() < (soundShort ? kMostPackets : kQueuedPackets);
            });
            if (stopping_) break;
        }
        if (av_read_frame(format_, packet) < 0) break;  // the end, or a damaged rest: play what there was
        if (packet->stream_index == videoStream_ && video_) {
            // The packet's data moves into a new packet owned by the queue, leaving packet empty
            // for the next read. If that allocation fails, the picture packet is dropped.
            AVPacket* queued = av_packet_alloc();
            if (queued) {
                av_packet_move_ref(queued, packet);
                std::lock_guard lock(mutex_);
                picturePackets_.push_back(queued);
            }
            picturesChanged_.notify_one();
        } else if (packet->stream_index == audioStream_ && sound_) {
            DecodeSound(packet);
        }
        av_packet_unref(packet);
    }
    // A null packet drains the sound decoder of the frames it still holds.
    if (sound_) DecodeSound(nullptr);
    av_packet_free(&packet);
    {
        std::lock_guard lock(mutex_);
        // readingEnded_ lets the picture thread flush its decoder, and tells SoundEnded that no
        // more sound will come.
        readingEnded_ = true;
    }
    changed_.notify_all();
    picturesChanged_.notify_one();
    // Without pictures the picture thread never runs, so the reader itself signals the end to the
    // player.
    if (!video_ && frameReady_) frameReady_();
}

void MovieDecoder::DecodeSound(const AVPacket* packet) {
    {
        std::lock_guard lock(mutex_);
        // After one conversion failure, all later sound is dropped.
        if (soundFailed_) return;
    }
    // When the draining null packet is refused, the frames the decoder already holds are still
    // received below.
    if (avcodec_send_packet(audio_, packet) < 0 && packet) return;  // a damaged packet is skipped
    AVFrame* frame = av_frame_alloc();
    std::vector<std::uint8_t> converted;
    bool failed = false, stopped = false;
    while (frame && !failed && !stopped && avcodec_receive_frame(audio_, frame) >= 0) {
        // room is an upper bound on the frames the resampler can output for this input plus what
        // it has buffered.
        const int room = swr_get_out_samples(resampler_, frame->nb_samples);
        int made = 0;
        if (room > 0) {
            converted.resize(static_cast<std::size_t>(room) * sound_->BytesPerFrame());
            std::uint8_t* out = converted.data();
            made = swr_convert(resampler_, &out, room, const_cast<const std::uint8_t**>(frame->extended_data),
                               frame->nb_samples);
        }
        av_frame_unref(frame);
        failed = room < 0 || made < 0;
        // What does not fit waits for the device to take some: the ring never grows.
        const std::uint8_t* from = converted.data();
        std::size_t left = failed ? 0 : static_cast<std::size_t>(made) * sound_->BytesPerFrame();
        while (left > 0) {
            std::unique_lock lock(mutex_);
            // The lock is taken for each chunk and released while waiting, so ReadSamples can
            // empty the ring meanwhile. Stop ends the wait.
            changed_.wait(lock, [&] { return stopping_ || !samples_.Full(); });
            if (stopping_) {
                stopped = true;
                break;
            }
            const std::size_t put = samples_.Write(from, left);
            from += put;
            left -= put;
        }
    }
    av_frame_free(&frame);
    if (failed) {
        std::fprintf(stderr, "Altavex: the movie's sound cannot be converted; the rest of it is silent\n");
        std::lock_guard lock(mutex_);
        soundFailed_ = true;
    }
}

void MovieDecoder::PictureThread() {
    AVFrame* frame = av_frame_alloc();
    bool flushed = false;
    // Starting one interval before 0 makes a first picture without a timestamp land at 0.
    std::int64_t lastPtsMs = -static_cast<std::int64_t>(std::lround(frameIntervalMs_));
    while (frame && !flushed) {
        AVPacket* packet = nullptr;
        bool readerWaits = false;
        {
            std::unique_lock lock(mutex_);
            picturesChanged_.wait(lock, [&] { return stopping_ || !picturePackets_.empty() || readingEnded_; });
            if (stopping_) break;
            if (!picturePackets_.empty()) {
                // Only a full queue holds the reader up; below that a wake-up would be for nothing.
                readerWaits = picturePackets_.size() >= kQueuedPackets;
                packet = picturePackets_.front();
                picturePackets_.pop_front();
            }
        }
        if (readerWaits) changed_.notify_all();
        // An empty queue after readingEnded_ yields a null packet. Sending it flushes the decoder,
        // and the loop ends once those last pictures are received.
        flushed = packet == nullptr;
        const int sent = avcodec_send_packet(video_, packet);
        av_packet_free(&packet);
        if (sent < 0 && !flushed) continue;  // a damaged packet is skipped
        while (avcodec_receive_frame(video_, frame) >= 0) {
            // Each queued picture owns a new AVFrame, freed by ReleaseFrame. If that allocation
            // fails, this picture is dropped.
            MovieFrame out{0, {av_frame_alloc(), &ReleaseFrame}};
            if (!out.picture) {
                av_frame_unref(frame);
                continue;
            }
            // A picture without a time (the last one out of the decoder, often) follows the one before.
            if (frame->best_effort_timestamp != AV_NOPTS_VALUE) {
                // For example, a timestamp of 90000 in a time base of 1/90000, with a start of 1
                // s, gives 1000 - 1000 = 0 ms.
                out.ptsMs = static_cast<std::int64_t>(frame->best_effort_timestamp * videoTimeBase_ * 1000.0 -
                                                      startTicksUs_ / 1000.0);
            } else {
                out.ptsMs = lastPtsMs + static_cast<std::int64_t>(std::lround(frameIntervalMs_));
            }
            lastPtsMs = out.ptsMs;
            av_frame_move_ref(out.picture.get(), frame);
            bool wanted = false;
            {
                std::unique_lock lock(mutex_);
                // Waits for room in frames_, which holds at most four pictures. TakeFrame notifies
                // when one is taken.
                picturesChanged_.wait(lock, [&] { return stopping_ || frames_.size() < kQueuedFrames; });
                if (stopping_) break;
                frames_.push_back(std::move(out));
                // frameReady_ is called only when NextFramePts found the queue empty, and it is
                // called outside the lock.
                wanted = std::exchange(frameWanted_, false);
            }
            if (wanted && frameReady_) frameReady_();
        }
        // This check is needed because the break above leaves only the inner loop.
        std::lock_guard lock(mutex_);
        if (stopping_) break;
    }
    av_frame_free(&frame);
    FinishPictures();
}

bool MovieDecoder::DrawFrame(const MovieFrame& frame, std::uint8_t* pixels, int pitch) {
    const AVFrame* picture = frame.picture.get();
    if (picture) {
        // The scaler is rebuilt only when the picture's size or format differs from the cached
        // context's.
        scaler_ = sws_getCachedContext(scaler_, picture->width, picture->height,
                                       static_cast<AVPixelFormat>(picture->format), outWidth_, outHeight_,
                                       AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    }
    if (picture && scaler_) {
        std::uint8_t* target[4] = {pixels, nullptr, nullptr, nullptr};
        const int stride[4] = {pitch, 0, 0, 0};
        if (sws_scale(scaler_, picture->data, picture->linesize, 0, picture->height, target, stride) > 0) return true;
    }
    // With no picture, no scaler, or a failed scale, the output is filled with opaque black in
    // BGRA order, and false says the picture was not drawn.
    for (int row = 0; row < outHeight_; ++row) {
        std::fill_n(reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(row) * pitch), outWidth_,
                    0xFF000000u);  // black, not old pixels
    }
    return false;
}

void MovieDecoder::FinishPictures() {
    {
        std::lock_guard lock(mutex_);
        // After Stop, the end is not recorded and frameReady_ is not called.
        if (stopping_) return;
        picturesDecoded_ = true;
    }
    if (frameReady_) frameReady_();
}

std::optional<std::int64_t> MovieDecoder::NextFramePts() {
    std::lock_guard lock(mutex_);
    if (frames_.empty()) {
        // Records that the player is waiting, so the picture thread calls frameReady_ when it
        // queues the next picture.
        frameWanted_ = true;
        return std::nullopt;
    }
    return frames_.front().ptsMs;
}

std::optional<MovieFrame> MovieDecoder::TakeFrame() {
    std::optional<MovieFrame> frame;
    {
        std::lock_guard lock(mutex_);
        if (frames_.empty()) return std::nullopt;
        frame = std::move(frames_.front());
        frames_.pop_front();
    }
    // Wakes the picture thread, which may be waiting for room in frames_.
    picturesChanged_.notify_one();
    return frame;
}

bool MovieDecoder::PicturesEnded() {
    if (!video_) return true;
    std::lock_guard lock(mutex_);
    // The pictures end only once decoding has finished and every queued picture has been taken.
    return picturesDecoded_ && frames_.empty();
}

bool MovieDecoder::SoundEnded() {
    if (!sound_) return true;
    std::lock_guard lock(mutex_);
    // The sound ends once reading has stopped or conversion has failed, and the ring is empty.
    return (readingEnded_ || soundFailed_) && samples_.Empty();
}

std::size_t MovieDecoder::ReadSamples(std::uint8_t* out, std::size_t bytes) {
    std::size_t n = 0;
    bool readerMayGoOn = false;
    {
        std::lock_guard lock(mutex_);
        const bool wasFull = samples_.Full();
        const std::size_t before = samples_.Size();
        n = samples_.Read(out, bytes);
        const std::size_t after = samples_.Size();
        // The reader waits only for room in a full ring or for the sound to fall below one of its
        // marks: wake it then, not for every buffer the device takes.
        const auto crossed = [&](std::size_t mark) { return before >= mark && after < mark; };
        // For example, with marks of 52920 and 352800 bytes, a read that takes a ring that is not
        // full from 360000 to 350000 wakes the reader, while one from 350000 to 340000 does not.
        readerMayGoOn = n && (wasFull || crossed(soundAheadBytes_) || crossed(soundLowBytes_));
    }
    if (readerMayGoOn) changed_.notify_all();
    return n;
}

}  // namespace altavex
