/*
 * Wraps the support library's C calls in typed methods. Text is converted between UTF-8 and CP1252
 * at the boundary, records are built as byte arrays with their size stamped in front and decoded
 * after the call, and fixed caller buffers are cut at their first zero. GameDevice and DeviceInfo
 * match the query types that EnumerateDisplayDevices takes, and MusicDevices fills the music
 * device table. Control capture lasts as long as a ControlCaptureSession, whose destruction ends
 * it.
 */
#include "run/support_library.h"

#include "base/text_encoding.h"
#include "support/korsupport.h"
#include "support/records/byte_codec.h"
#include "support/records/display_device_record.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace altavex {

namespace {

// A text the support library wrote into a caller buffer, up to its first zero.
std::string BufferText(const char* buffer, std::size_t size) {
    // strnlen stops at size, so a buffer with no zero is read whole, never past its end.
    return Cp1252ToUtf8(std::string_view(buffer, strnlen(buffer, size)));
}

constexpr std::size_t kMusicFields = 17, kMusicFieldSize = 40;
constexpr std::size_t kControlNameSize = 255;

}  // namespace

void SupportLibrary::FrontendStarted() {
    ::FrontendStarted(1);
}

void SupportLibrary::DebugBreak() {
    KorDll_DebugBreak();
}

std::string SupportLibrary::Version() {
    char version[256];
    // The blanks and the final zero keep the text bounded even if the library writes a shorter or
    // unterminated version.
    std::fill(std::begin(version), std::end(version), ' ');
    version[255] = '\0';
    GetKorvaneVersion(version);
    return BufferText(version, 255);
}

FrontEndPaths SupportLibrary::Paths() {
    char p[5][256] = {};
    // A zero result gives all-empty paths. The fifth path is received but never kept.
    if (GetKorvanePaths(p[0], p[1], p[2], p[3], p[4]) == 0) return {};
    return {BufferText(p[0], 256), BufferText(p[1], 256), BufferText(p[2], 256), BufferText(p[3], 256)};
}

int SupportLibrary::LanguageCode() {
    std::int32_t unused = 0;
    return GetKorvaneLanguage(&unused);
}

bool SupportLibrary::OpenResources(const std::string& name) {
    return MLT_OpenResources(Utf8ToCp1252(name).c_str()) != 0;
}

void SupportLibrary::CloseResources() {
    MLT_CloseResources();
}

std::string ResourceStringText(std::span<const char, kResourceStringSize> buffer) {
    const auto zero = std::find(buffer.begin(), buffer.end(), '\0');
    // A buffer with no zero anywhere yields an empty text rather than a cut one.
    if (zero == buffer.end()) return {};
    return Cp1252ToUtf8(std::string_view(buffer.data(), static_cast<std::size_t>(zero - buffer.begin())));
}

std::string SupportLibrary::ResourceString(std::int32_t number, std::int32_t language) {
    std::array<char, kResourceStringSize> buffer{};
    std::int32_t length = 0;
    MLT_GetString(number, language, buffer.data(), &length);
    return ResourceStringText(buffer);
}

std::optional<MissionInfo> SupportLibrary::MissionRecord(const std::string& path) {
    std::array<std::uint8_t, kMissionInfoSize> record{};
    // The record's first four bytes carry its own size before the call.
    PutInt32(record, 0, static_cast<std::int32_t>(kMissionInfoSize));
    if (GetMSNFileInfo(Utf8ToCp1252(path).c_str(), record.data()) != 0) return std::nullopt;
    return DecodeMissionInfo(record);
}

std::int32_t SupportLibrary::ChangeResolution(int width, int height, int bitsPerPixel) {
    return ChangeRes(window_, width, height, bitsPerPixel);
}

void SupportLibrary::RestoreResolution(std::int32_t saved) {
    RestoreRes(saved);
}

int SupportLibrary::GameDevice() {
    char name[128] = {};
    return static_cast<int>(FEGetKorvane3DDevice(name));
}

int SupportLibrary::DeviceInfo(int n, DisplayDevice& slot) {
    std::array<std::uint8_t, kDisplayDeviceRecordSize> record{};
    // The record is decoded whatever the result is. EnumerateDisplayDevices resets the slot when
    // the result is not above 0.
    const int result = GetD3DDeviceInfo(n, record.data());
    const DisplayDeviceRecord decoded = DecodeDisplayDeviceRecord(record);
    slot.name = decoded.name;
    slot.lastMode = decoded.lastMode;
    for (std::size_t k = 0; k < slot.modes.size(); ++k)
        slot.modes[k] = {decoded.modes[k].first, decoded.modes[k].second};
    return result;
}

std::int32_t SupportLibrary::WaveVolume() {
    std::int32_t volume = 0;
    GetWaveOutVolume(&volume);
    return volume;
}

void SupportLibrary::SetWaveVolume(std::int32_t volume) {
    SetWaveOutVolume(volume);
}

MusicDeviceTable SupportLibrary::MusicDevices() {
    char outputs[kMusicFields * kMusicFieldSize] = {};
    char inputs[kMusicFields * kMusicFieldSize] = {};
    std::int32_t count = 0;
    // On failure the output names are cleared, so every field is empty and no music device is
    // listed.
    if (MidiGetDevices(outputs, inputs, &count) == 0) std::memset(outputs, 0, sizeof outputs);
    MusicDeviceTable names;
    for (std::size_t i = 0; i < kMusicFields; ++i)
        names[i] = BufferText(outputs + i * kMusicFieldSize, kMusicFieldSize);
    return names;
}

std::int32_t SupportLibrary::StartGame(const GameLaunchRecord& record) {
    const auto bytes = EncodeGameLaunchRecord(record);
    return ::StartGame(0, bytes.data());
}

SupportLibrary::FromGame SupportLibrary::FrontEndParams() {
    std::array<std::uint8_t, kFrontEndReturnRecordSize> record{};
    PutInt32(record, 0, static_cast<std::int32_t>(kFrontEndReturnRecordSize));
    FromGame fromGame;
    fromGame.result = GetFrontEndParams(record.data());
    // The record is decoded only on result 0; otherwise record keeps its default.
    if (fromGame.result == 0) fromGame.record = DecodeFrontEndReturnRecord(record);
    return fromGame;
}

std::unique_ptr<ControlCaptureSession> SupportLibrary::BeginControlCapture() {
    // A zero result yields no session; a session ends the capture when its owner releases it.
    if (::BeginControlCapture(window_) == 0) return nullptr;
    return std::make_unique<ControlCaptureSession>();
}

ControlCaptureSession::~ControlCaptureSession() {
    EndControlCapture();
}

ControlCaptureSession::Step ControlCaptureSession::Take(const SDL_Event& event) {
    std::int32_t input = 0, extra = 0;
    const std::int32_t result = TakeControlEvent(&event, &input, &extra);
    Step step;
    step.forProgram = (result & KORSUPPORT_FOR_PROGRAM) != 0;
    // Without the captured bit, name stays empty and only forProgram tells the caller anything.
    if ((result & KORSUPPORT_CAPTURED) == 0) return step;
    char buffer[kControlNameSize];
    std::memset(buffer, ' ', sizeof buffer);
    GetControlName(input, buffer);
    // A name with no zero within the 255 blanks yields an empty name.
    const char* end = static_cast<const char*>(std::memchr(buffer, '\0', sizeof buffer));
    step.name =
        end == nullptr ? std::string() : Cp1252ToUtf8(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
    return step;
}

}  // namespace altavex
