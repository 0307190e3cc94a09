// What each area of the lobby screen is given: the screen its widgets belong to, the shared ui
// services, and the lobby it draws. An area draws the lobby's state and hands the player's clicks
// to the screen; it changes no lobby state itself.
#pragma once

#include "net/lobby.h"
#include "ui/ui_context.h"

#include <functional>

namespace altavex {

struct LobbyArea {
    Widget& screen;
    UiContext& ui;
    const Lobby& lobby;
    const GameDatabase& database;
    // The pointer came over a part of the area: the screen puts out its highlights and help lines.
    std::function<void()> onPointer;
    // Gives up the join that waits.
    std::function<void()> giveUpJoin = [] {};

    void Click() const { ui.sounds.Play("\\res\\click1.wav", PlayMode::Sync); }
    void Tick() const { ui.sounds.Play("\\res\\highlight.wav", PlayMode::Async); }
};

}  // namespace altavex
