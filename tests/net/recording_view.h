// A lobby screen that draws nothing: it answers texts as "T<number>", keeps the settings the
// lobby writes, and records what it was told.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "net/lobby.h"

namespace altavex::testing {

class RecordingView final : public LobbyView {
public:
    std::map<std::string, int, std::less<>> settings;
    std::vector<std::string> events;
    std::optional<SessionEnd> ended;
    std::optional<std::string> optionString;
    std::vector<std::string> told;  // the messages the player was given to read

    std::string Text(int number) override { return "T" + std::to_string(number); }
    void WriteNetworkSetting(std::string_view key, int value) override { settings[std::string(key)] = value; }
    std::vector<std::string> chatLines;  // every line added to the chat, in order
    void ChatLineAdded(std::string_view text, Rgb) override { chatLines.emplace_back(text); }
    void PlayersChanged() override { events.push_back("players"); }
    void OptionsChanged() override { events.push_back("options"); }
    void OwnNationChanged() override { events.push_back("nation"); }
    void OwnAircraftChanged() override { events.push_back("aircraft"); }
    void OwnColourChanged() override { events.push_back("colour"); }
    void Tell(const std::string& message) override { told.push_back(message); }
    bool providerRefused = false;
    void ProviderRefused() override { providerRefused = true; }
    void SessionEnded(SessionEnd how) override { ended = how; }
    void GameStarting(const std::string& options, const NetGameInfoBytes&) override { optionString = options; }
};

inline const ChatPanel::Line& LastChatLine(const Lobby& lobby) {
    return lobby.chat.lines().back();
}

}  // namespace altavex::testing
