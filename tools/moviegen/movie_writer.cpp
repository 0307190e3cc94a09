/*
 * Pipes raw pictures into a child ffmpeg process that encodes the movie. The constructor builds
 * the argument list, starts the process with its stdin on a pipe, and makes a staging surface.
 * Frame scales each picture onto that surface and writes its rows down the pipe. Finish closes the
 * pipe and checks the exit status. Calls must come in the order constructor, Frame for each
 * picture, then Finish. The destructor cleans up when Finish was never reached.
 */
#include "tools/moviegen/movie_writer.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace altavex::moviegen {

MovieWriter::MovieWriter(const std::string& ffmpeg, const MovieSpec& movie) : movie_(movie) {
    const std::string size = std::to_string(movie.width) + "x" + std::to_string(movie.height);
    // SDL's packed ARGB8888 lies in memory as B, G, R, A on a little-endian machine, which is the
    // byte order "bgra" names. "-i -" reads the pictures from stdin.
    std::vector<std::string> args{ffmpeg,     "-loglevel", "error", "-y", "-f", "rawvideo",
                                  "-pix_fmt", "bgra",      "-s",    size, "-r", std::to_string(movie.framesPerSecond),
                                  "-i",       "-"};
    // The sound becomes input 1, which is why its stream is mapped as "1:a".
    if (movie.sound) args.insert(args.end(), {"-i", movie.sound->string()});
    args.insert(args.end(), {"-map", "0:v"});
    // Silence pads the sound to the end of the pictures, where -shortest cuts it.
    if (movie.sound) {
        args.insert(args.end(),
                    {"-map", "1:a", "-af", "apad", "-c:a", "mp2", "-ar", "44100", "-b:a", "128k", "-shortest"});
    }
    args.insert(args.end(),
                {"-c:v", "mpeg1video", "-b:v", std::to_string(movie.videoKbps) + "k", "-f", "mpeg", movie.file.string()});

    int ends[2];
    if (pipe(ends) != 0) throw std::runtime_error(std::string("no pipe: ") + std::strerror(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's stdin becomes the read end. The child drops the write end so that closing it in
    // this process is the only way the encoder sees the input end.
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, ends[1]);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, ffmpeg.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the read end closed here, writes fail once the encoder exits instead of blocking.
    close(ends[0]);
    if (spawned != 0) {
        close(ends[1]);
        throw std::runtime_error("cannot start " + ffmpeg + ": " + std::strerror(spawned));
    }
    pid_ = pid;
    pipe_ = ends[1];
    staging_ = SDL_CreateRGBSurfaceWithFormat(0, movie.width, movie.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!staging_) throw std::runtime_error(std::string("no picture: ") + SDL_GetError());
    std::signal(SIGPIPE, SIG_IGN);  // an encoder that gave up shows as a failed write, not a dead tool
}

MovieWriter::~MovieWriter() {
    // When Finish was never reached, for example after a throw, closing the pipe ends the
    // encoder's input, and waiting collects the child process.
    if (pipe_ >= 0) close(pipe_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
    if (staging_) SDL_FreeSurface(staging_);
}

void MovieWriter::Frame(SDL_Surface* picture) {
    // Blending is switched off so the blit copies the picture, alpha included, over the staging
    // surface's old contents.
    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
    if (SDL_BlitScaled(picture, nullptr, staging_, nullptr) != 0) throw std::runtime_error(SDL_GetError());
    const auto* bytes = static_cast<const std::uint8_t*>(staging_->pixels);
    // Rows are written one at a time because staging_->pitch may be wider than width × 4 bytes.
    const std::size_t row = static_cast<std::size_t>(movie_.width) * 4;
    for (int y = 0; y < movie_.height; ++y) {
        const std::uint8_t* at = bytes + static_cast<std::size_t>(y) * staging_->pitch;
        std::size_t left = row;
        while (left > 0) {
            const ssize_t written = write(pipe_, at, left);
            // A write interrupted by a signal is retried. A partial write advances at and repeats
            // the loop for the rest.
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0)
                throw std::runtime_error("the encoder stopped taking pictures for " + movie_.file.string());
            at += written;
            left -= static_cast<std::size_t>(written);
        }
    }
}

void MovieWriter::Finish() {
    // The pipe must be closed before waitpid, because the encoder only exits after its input ends.
    // Waiting first would hang.
    close(pipe_);
    pipe_ = -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    // A signal-killed encoder counts as a failure, just like a non-zero exit.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("the encoder failed on " + movie_.file.string());
    }
}

}  // namespace altavex::moviegen
