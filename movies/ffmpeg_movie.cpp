/*
 * Puts a MovieDecoder behind the DecodedMovie interface. FfmpegMovie owns the decoder and forwards
 * every call to it unchanged, so the threading rules and results are the decoder's own.
 * OpenFfmpegMovie is the only place in this file that builds one, and it does so only from a
 * decoder that opened.
 */
#include "movies/ffmpeg_movie.h"

namespace altavex {

namespace {

// Holds no state besides d_. Destroying it destroys the decoder, whose destructor stops the
// decoding threads.
class FfmpegMovie final : public DecodedMovie {
public:
    explicit FfmpegMovie(std::unique_ptr<MovieDecoder> decoder) : d_(std::move(decoder)) {}

    bool HasVideo() const override { return d_->HasVideo(); }
    bool HasAudio() const override { return d_->HasAudio(); }
    int VideoWidth() const override { return d_->VideoWidth(); }
    int VideoHeight() const override { return d_->VideoHeight(); }
    double FrameIntervalMs() const override { return d_->FrameIntervalMs(); }
    std::int64_t AudioStartMs() const override { return d_->AudioStartMs(); }
    bool SetOutputSize(int width, int height) override { return d_->SetOutputSize(width, height); }
    void Start(std::optional<SampleFormat> sound, std::function<void()> frameReady) override {
        d_->Start(sound, std::move(frameReady));
    }
    bool PlaysSound() const override { return d_->PlaysSound(); }
    void Stop() override { d_->Stop(); }
    std::optional<std::int64_t> NextFramePts() override { return d_->NextFramePts(); }
    std::optional<MovieFrame> TakeFrame() override { return d_->TakeFrame(); }
    bool DrawFrame(const MovieFrame& frame, std::uint8_t* pixels, int pitch) override {
        return d_->DrawFrame(frame, pixels, pitch);
    }
    bool PicturesEnded() override { return d_->PicturesEnded(); }
    bool SoundEnded() override { return d_->SoundEnded(); }
    std::size_t ReadSamples(std::uint8_t* out, std::size_t bytes) override { return d_->ReadSamples(out, bytes); }

private:
    std::unique_ptr<MovieDecoder> d_;
};

}  // namespace

std::unique_ptr<DecodedMovie> OpenFfmpegMovie(const std::filesystem::path& file, std::string& error) {
    std::unique_ptr<MovieDecoder> decoder = MovieDecoder::Open(file, error);
    // MovieDecoder::Open has already written error, so it passes through untouched.
    if (!decoder) return nullptr;
    return std::make_unique<FfmpegMovie>(std::move(decoder));
}

}  // namespace altavex
