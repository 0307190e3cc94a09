#include "app/front_end.h"

#include "app/startup.h"
#include "dialogs/message_box.h"
#include "platform/core/file_names.h"
#include "screens/main_menu.h"
#include "ui/background_window.h"

namespace altavex {

FrontEnd::FrontEnd(FrontEndServices services, std::string commandLineText)
    : commandLine(std::move(commandLineText)), services_(std::move(services)) {}

FrontEnd::~FrontEnd() {
    // Newest first: a screen may refer to those made before it.
    while (!owned_.empty()) owned_.pop_back();
}

void FrontEnd::PlaySound(std::string_view name, PlayMode mode) {
    if (paths.frontEndDir.empty()) return;  // nothing can be found before the installation is known
    services_.sound.Play(NativePath(paths.frontEndDir + std::string(name)), mode);
}

void FrontEnd::Log(std::string_view line) {
    if (settings.log) log.WriteLog(line);
}

BackgroundWindow& FrontEnd::backgroundFullscreen() {
    if (!backgroundFullscreen_) {
        backgroundFullscreen_ = std::make_unique<BackgroundWindow>(gui(), BackgroundWindow::Variant::Fullscreen,
                                                                   [this] { return ExitFrontEnd(*this, true); });
    }
    return *backgroundFullscreen_;
}

BackgroundWindow& FrontEnd::backgroundWindowed() {
    if (!backgroundWindowed_) {
        backgroundWindowed_ = std::make_unique<BackgroundWindow>(gui(), BackgroundWindow::Variant::Windowed,
                                                                 [this] { return ExitFrontEnd(*this, true); });
    }
    return *backgroundWindowed_;
}

BackgroundWindow& FrontEnd::background() {
    return windowed_ ? backgroundWindowed() : backgroundFullscreen();
}

MainMenu& FrontEnd::mainMenu() {
    return Lazily(mainMenu_);
}
MessageBoxDialog& FrontEnd::messageBox() {
    return Lazily(messageBox_);
}

std::int16_t FrontEnd::MessageBox(const std::string& text, std::int16_t comb, Widget& owner) {
    return messageBox().MessageBox(text, comb, owner);
}

}  // namespace altavex
