/*
 * Runs the multiplayer lobby screen. It builds the name, colour, flag, aircraft, player rows,
 * right-list rows, nation-flag pictures and chat lines, wires their pointer and key events, and
 * turns button clicks into calls on lobby_. lobby_ calls back through PlayersChanged,
 * OptionsChanged, PhaseChanged, GameStarting and the others, and the screen redraws from
 * lobby_.state. The right list shows the listed games in mode 0 and the game's option table in
 * mode 1. Scroll positions and selections are absolute indices kept in scrollGamesPos_,
 * scrollPlayerPos_, currGame_ and currPlayer_.
 */
#include "screens/lobby_screen.h"

#include "run/settings.h"
#include "base/file_names.h"
#include "base/number_text.h"
#include "base/text_encoding.h"
#include "screens/launcher.h"
#include "screens/main_menu.h"
#include "screens/mission_files.h"
#include "support/records/byte_codec.h"
#include "support/records/network_records.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace altavex {

namespace {

constexpr Colour kNameInk{192, 192, 0};
constexpr Colour kBlack{0, 0, 0};
constexpr Colour kSelected{64, 64, 64};
constexpr Colour kWhite{255, 255, 255};
constexpr Colour kGrey{192, 192, 192};
constexpr FontStyle kRowFont{FontFace::Arial, 8.25, true};
constexpr FontStyle kChatFont{FontFace::CourierNew, 8.25, false};
constexpr FontStyle kTitleFont{FontFace::CourierNew, 8.25, true};

// The chat timer handles the next message every 250 ms, the player timer refreshes the players
// every second, and the lock blinks at 250 ms.
constexpr std::uint32_t kChatTickMs = 250, kPlayerTickMs = 1000, kFlashMs = 250;
// The player arrows wait 200 ms before their first repeat and then repeat every 50 ms; the list
// arrows repeat at a fixed 100 ms.
constexpr std::uint32_t kPlayerScrollFirstMs = 200, kPlayerScrollRepeatMs = 50, kListScrollMs = 100;
constexpr std::int32_t kNetworkGameMode = 3;
// Aircraft names are texts numbered from 150, so plane p is named by text 150 + p.
constexpr int kAircraftText = 150;
// Carriage return: the key that sends a chat line or accepts a typed name.
constexpr int kEnter = 13;
constexpr int kAircraft = static_cast<int>(kAircraftCount);

Colour ToColour(Rgb c) {
    return {c.r, c.g, c.b};
}

// "r,g,b", for the log.
std::string ColourText(Colour c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}
std::string ColourText(Rgb c) {
    return ColourText(ToColour(c));
}

// Builds res\lobby_<name>.jpg; for example, Art("flag2") gives res\lobby_flag2.jpg.
std::string Art(const std::string& name) {
    return "res\\lobby_" + name + ".jpg";
}

}  // namespace

namespace {

// The lobby's session calls run on a thread of their own; a test's sessions run at once, so that
// a scripted test sees each answer as soon as it acts.
std::unique_ptr<NetworkWorker> MakeWorker(EventLoop& loop, SessionCalls& sessions, bool inlineCalls,
                                          std::unique_ptr<Network>& inlineNetwork) {
    if (inlineCalls) {
        // The Network is stored in the screen's inlineNetwork so that it stays alive as long as
        // the worker that refers to it.
        inlineNetwork = std::make_unique<Network>(sessions);
        return std::make_unique<InlineWorker>(*inlineNetwork);
    }
    // Each finished call is handed to loop.Post, so its completion is run by the event loop and
    // not on the worker's thread.
    return std::make_unique<ThreadWorker>(sessions, [&loop](NetworkWorker::Done done) { loop.Post(std::move(done)); });
}

}  // namespace

LobbyScreen::LobbyScreen(ScreenContext& context, SessionCalls& sessions, bool inlineCalls)
    : MenuScreen(context.ui, kLobbyLayout),
      context_(context),
      worker_(MakeWorker(context.ui.loop(), sessions, inlineCalls, inlineNetwork_)),
      lobby_(*worker_, database_, *this, context.support.LanguageCode()),
      playerName_(this, L::kPlayerName, FontStyle{}, kNameInk, kBlack),
      playerColour_(this, L::kColourSample, kBlack),
      changeColour_(this, L::kChangeColour),
      flag_(this, L::kFlag),
      currentPlane_(this, L::kCurrentPlane, FontStyle{}, kNameInk),
      gameTitle_(this, L::kGameTitle, kTitleFont, kWhite, Align::Centre),
      chatInput_(this, L::kChatInput, kChatFont, kGrey, kBlack),
      lockBack_(this, L::kLockBack),
      chatTimer_(context.ui.loop(), kChatTickMs, [this] { lobby_.HandleNextMessage(); }),
      playerTimer_(context.ui.loop(), kPlayerTickMs, [this] { lobby_.RefreshLobbyPlayers(); }),
      flash_(context.ui.loop(), kFlashMs, [this] { OnFlash(); }),
      scrollPlayersUp_(context.ui.loop(), kPlayerScrollFirstMs, [this] { ScrollPlayers(-1, false); }),
      scrollPlayersDown_(context.ui.loop(), kPlayerScrollFirstMs, [this] { ScrollPlayers(+1, false); }),
      scrollListUp_(context.ui.loop(), kListScrollMs, [this] { ScrollList(-1, false); }),
      scrollListDown_(context.ui.loop(), kListScrollMs, [this] { ScrollList(+1, false); }) {
    ImageLibrary& images = context.ui.images;
    for (int n = 0; n < L::kNations; ++n) {
        // Loads, for each nation, the large flag and the lit and dark small flags into the stores
        // that the drawing code indexes by nation.
        flagStore_[n] = images.Get(Art("flag" + std::to_string(n)));
        smallFlagStore_[n] = images.Get(Art("smallflag" + std::to_string(n)));
        darkSmallFlagStore_[n] = images.Get(Art("smallflag" + std::to_string(n) + "_dark"));
    }
    // Loads padlock pictures 0 to 3, in the order ShowLockPictures and Lock index them.
    for (int k = 0; k < L::kLockPictures; ++k) lockIcon_[k] = images.Get(Art("lock" + std::to_string(k)));

    currentPlane_.SetBackground(kBlack, true);
    chatInput_.SetMaxLength(L::kChatInputLength);
    for (int r = 0; r < L::kRows; ++r) {
        players_[r] = std::make_unique<Label>(this, L::PlayerRow(r), kRowFont, kGrey);
        smallFlags_[r] = std::make_unique<Picture>(this, L::SmallFlag(r));
        config_[r] = std::make_unique<Label>(this, L::ConfigRow(r), kRowFont, kGrey);
        value_[r] = std::make_unique<Label>(this, L::ValueRow(r), kRowFont, kGrey);
        for (auto* row : {players_[r].get(), config_[r].get(), value_[r].get()}) {
            // Every row starts with a black background, so the kSelected background is the only
            // visible mark of a selection. Moving over any row clears highlights and help lines.
            row->SetBackground(kBlack, true);
            row->onMouseMove = [this](const MouseArgs&) { OnListMouseMove(); };
        }
        smallFlags_[r]->onMouseMove = [this](const MouseArgs&) { OnListMouseMove(); };
        players_[r]->onClick = [this, r] { OnPlayerRowClick(r); };
        config_[r]->onClick = [this, r] { OnListRowClick(r); };
        config_[r]->onDoubleClick = [this, r] { OnListRowDoubleClick(r); };
        value_[r]->onClick = [this, r] { OnValueClick(r); };
        // Double-clicking either half of a right-list row tries to join the game at that position.
        value_[r]->onDoubleClick = [this, r] { OnListRowDoubleClick(r); };
    }
    // There are four flag pictures per right-list row, picture 4r + c for nation c. They stay
    // hidden until an option of the nation-set type is drawn on that row.
    for (int k = 0; k < 4 * L::kRows; ++k) {
        flagCombo_[k] = std::make_unique<Picture>(this, L::FlagCombo(k));
        flagCombo_[k]->SetVisible(false);
        flagCombo_[k]->onClick = [this, k] { OnFlagComboClick(k); };
    }
    for (int i = 0; i < L::kChatLines; ++i) {
        chat_[i] = std::make_unique<Label>(this, L::ChatLine(i), kChatFont, kGrey);
        chat_[i]->onMouseMove = [this](const MouseArgs&) { OnListMouseMove(); };
    }
    chatInput_.onMouseMove = [this](const MouseArgs&) { OnListMouseMove(); };
    chatInput_.onKeyPress = [this](std::int32_t key) { OnChatKey(key); };
    playerName_.onKeyPress = [this](std::int32_t key) { OnNameKey(key); };
    playerName_.onFocusLost = [this] { OnNameFocusLost(); };
    changeColour_.onClick = [this] { OnColourClick(); };
    flag_.onClick = [this] { OnFlagClick(); };

    // The lock's background lies under its button, and the help lines over everything.
    for (auto& button : activeButton_) button->BringToFront();
    changeColour_.BringToFront();
    for (auto& help : helpLabel_) help->BringToFront();
    // The Join button's help line is drawn in the name ink instead of its default colour.
    helpLabel_[L::kJoin]->SetColour(kNameInk);

    for (int i = 0; i < ButtonCount(); ++i) {
        activeButton_[i]->onMouseMove = [this, i](const MouseArgs&) { OnButtonMouseMove(i); };
        // Releasing the pointer over any button stops all four scroll timers, which ends a held
        // arrow.
        activeButton_[i]->onMouseUp = [this](const MouseArgs&) { StopScrollTimers(); };
    }
    activeButton_[L::kPlayersUp]->onMouseDown = [this](const MouseArgs&) {
        ScrollPlayers(-1, true);
        // The interval is set back to 200 ms because ScrollPlayers switched it to 50 ms during the
        // previous hold.
        scrollPlayersUp_.SetInterval(kPlayerScrollFirstMs);
        scrollPlayersUp_.Start();
    };
    activeButton_[L::kPlayersDown]->onMouseDown = [this](const MouseArgs&) {
        ScrollPlayers(+1, true);
        scrollPlayersDown_.SetInterval(kPlayerScrollFirstMs);
        scrollPlayersDown_.Start();
    };
    activeButton_[L::kListUp]->onMouseDown = [this](const MouseArgs&) {
        ScrollList(-1, true);
        // The list timers keep a single interval, so they are only started.
        scrollListUp_.Start();
    };
    activeButton_[L::kListDown]->onMouseDown = [this](const MouseArgs&) {
        ScrollList(+1, true);
        scrollListDown_.Start();
    };
    // Moving over the bare backdrop clears every highlight and help line and stops any held
    // scrolling.
    backdrop_.onMouseMove = [this](const MouseArgs&) { OnQuietMouseMove(); };
    for (auto& help : helpLabel_)
        help->onMouseMove = [this](const MouseArgs&) {
            HideAllHelpLabels();
            helpTimer_.Stop();
        };
}

LobbyScreen::~LobbyScreen() = default;

void LobbyScreen::Load() {
    PrepareAndAttach();
    // Every button is marked available before the base screen loads its layout.
    std::fill(buttonAvailable_.begin(), buttonAvailable_.end(), true);
    LoadMenuScreen();
    // The arrows and the two buttons that never light have no help line.
    for (int i : {L::kPlayersUp, L::kPlayersDown, L::kListUp, L::kListDown, L::kNeverLit1, L::kNeverLit2})
        helpLabel_[i]->SetText("");
    lobby_.ClearChat();
    ShowChat();
    ClearListPanel();
    ClearPlayerList();
    currPlayer_ = currGame_ = -1;
    chatInput_.SetText("");
    playerName_.SetEnabled(true);
    ShowOwnAircraft();
    // ShowScreen checks loaded_, so Load runs only on the first showing.
    loaded_ = true;
}

void LobbyScreen::ShowScreen() {
    if (!loaded_) Load();
    FrontSettings& settings = context_.run.settings;
    ClearHighlights();
    flash_.Stop();
    gameTitle_.SetText("");
    ShowLockPictures(false);
    playerName_.SetText(settings.name);
    playerName_.SetEnabled(true);
    ClearListPanel();
    ClearPlayerList();
    UnselectPlayerRows();
    UnselectListRows();
    SetNetworkTimers(false);

    // The stored aircraft is parsed as a number, and text that isn't a number gives 0. Only values
    // strictly between 0 and kAircraft are rounded and kept; for example, "2.6" becomes plane 3.
    // Anything else gives plane 0.
    const std::string stored = ReadSetting(context_.run.SettingsFile(), "network", "aircraft");
    const double p = std::strtod(stored.c_str(), nullptr);
    const int plane = p > 0 && p < kAircraft ? static_cast<int>(std::lround(p)) : 0;
    // A saved nationality outside 0..3 enters the lobby as nation 0.
    const bool nationKept = settings.nationality >= 0 && settings.nationality < L::kNations;
    lobby_.EnterLobby({settings.name, settings.colour, nationKept ? settings.nationality : 0, plane});

    // Without a chosen provider the timers stop, the main menu comes back and the network closes,
    // so the lobby never shows.
    if (!ChooseProvider()) {
        SetNetworkTimers(false);
        context_.screens.mainMenu().ShowScreen();
        Hide();
        lobby_.CloseNetwork();
        return;
    }
    // The games are asked for first; the main menu goes only once the lobby stands over it.
    lobby_.RefreshGames(Text(398));
    ShowOnTop();
    context_.screens.mainMenu().Hide();
    // Pending events are processed so the lobby is drawn before the synchronous page sound plays.
    ui_.loop().ProcessPendingEvents();
    PlaySound("\\res\\newpage.wav", PlayMode::Sync);
    FocusChat();
}

// ---- shared operations ----

void LobbyScreen::ClearHighlights() {
    for (int i = 0; i < ButtonCount(); ++i) {
        // While the lock blinks, its button keeps whatever picture the blink put there, so moving
        // the pointer doesn't cut into the blink.
        if (i == L::kLock && flash_.Running()) continue;
        if (activeButton_[i]->GetPicture() != nullptr) activeButton_[i]->Clear();
    }
    // Lets the lock's highlight sound play again on its next visit.
    lockSounded_ = false;
}

void LobbyScreen::HideAllHelpLabels() {
    for (auto& help : helpLabel_) help->Hide();
}

void LobbyScreen::SetNetworkTimers(bool on) {
    if (on) {
        chatTimer_.Start();
        playerTimer_.Start();
    } else {
        chatTimer_.Stop();
        playerTimer_.Stop();
    }
}

void LobbyScreen::FocusChat() {
    ui_.gui.SetFocus(&chatInput_);
}

// Decides whether button i may light under the pointer. Kick needs a selected player and a nonzero
// s.host. Host, provider and refresh need browsing. Join needs a selected game. Start needs a
// locked hosted game, and the lock needs an open one.
bool LobbyScreen::Lights(int button) const {
    const LobbyState& s = lobby_.state;
    switch (button) {
        case L::kKick:
            return currPlayer_ != -1 && s.host != 0;
        case L::kHost:
        case L::kProvider:
        case L::kRefresh:
            return s.phase == LobbyPhase::Browsing;
        case L::kJoin:
            return currGame_ != -1;
        case L::kLeave:
            // Inside a game it leaves it; while a join waits, it gives the join up.
            return s.mode == 1 || s.phase == LobbyPhase::Joining;
        case L::kStart:
            return s.phase == LobbyPhase::HostLocked;
        case L::kLock:
            return s.phase == LobbyPhase::HostOpen;
        case L::kNeverLit1:
        case L::kNeverLit2:
            return false;
        default:
            return true;
    }
}

// ---- pointer ----

void LobbyScreen::OnButtonMouseMove(int i) {
    // Only on entering a different button are the old highlight cleared and the old help line
    // hidden. Further moves inside the same button leave its picture as it is.
    if (currentHelp_ != i) {
        ClearHighlights();
        if (currentHelp_ >= 0 && helpLabel_[currentHelp_]->Visible()) helpLabel_[currentHelp_]->Hide();
    }
    if (!Lights(i)) return;
    // The sound plays only when the lit picture isn't already showing, so moving inside one button
    // plays it once.
    if (i != L::kLock && !activeButton_[i]->Shows(buttonHighLight_[i])) {
        PlaySound("\\res\\highlight.wav", PlayMode::Async);
        activeButton_[i]->SetPicture(buttonHighLight_[i]);
    }
    // The lock's picture belongs to its blinking: it only sounds, once per visit.
    if (i == L::kLock && !lockSounded_) {
        PlaySound("\\res\\highlight.wav", PlayMode::Async);
        lockSounded_ = true;
    }
    // currentHelp_ records the button under the pointer, and helpTimer_ is restarted on every move
    // over a button that lights.
    currentHelp_ = static_cast<std::int16_t>(i);
    helpTimer_.Start();
}

void LobbyScreen::OnQuietMouseMove() {
    ClearHighlights();
    if (helpTimer_.Running()) helpTimer_.Stop();
    HideAllHelpLabels();
    StopScrollTimers();
}

void LobbyScreen::OnListMouseMove() {
    ClearHighlights();
    HideAllHelpLabels();
}

void LobbyScreen::StopScrollTimers() {
    for (Timer* timer : {&scrollPlayersUp_, &scrollPlayersDown_, &scrollListUp_, &scrollListDown_}) timer->Stop();
}

// ---- buttons ----

void LobbyScreen::OnActiveButtonClick(int i) {
    const LobbyState& s = lobby_.state;
    switch (i) {
        case L::kBack:
            BackToMainMenu(false);
            break;
        case L::kExit:
            BackToMainMenu(true);
            break;
        case L::kKick:
            Kick();
            break;
        case L::kHost:
            // Host, Join, Provider and Refresh check the phase again, because a click can arrive
            // while the button isn't lit.
            if (s.phase == LobbyPhase::Browsing) {
                Click();
                HostGame();
            }
            FocusChat();
            break;
        case L::kJoin:
            if (currGame_ != -1 && s.phase == LobbyPhase::Browsing) {
                Click();
                Join(currGame_);
            }
            break;
        case L::kLeave:
            OnLeaveClick();
            break;
        case L::kStart:
            Start();
            break;
        case L::kLock:
            Lock();
            break;
        case L::kAircraft:
            ChooseAircraft();
            break;
        case L::kProvider:
            if (s.phase == LobbyPhase::Browsing) {
                ChooseProvider();
                // The games are refreshed even when the provider requester is cancelled, since
                // ChooseProvider's result isn't checked here.
                lobby_.RefreshGames();
            }
            break;
        case L::kRefresh:
            if (s.phase == LobbyPhase::Browsing) lobby_.RefreshGames();
            break;
        default:
            break;  // the arrows act on pressing; 11 and 12 do nothing
    }
}

void LobbyScreen::BackToMainMenu(bool closeNetwork) {
    Click();
    // Leaves any game with Goodbye::Unsaid and stops any wait before the timers and the blink
    // stop.
    lobby_.LeaveGame(Lobby::Goodbye::Unsaid);
    lobby_.StopWaiting();
    SetNetworkTimers(false);
    // Nothing blinks on a hidden screen.
    flash_.Stop();
    StopScrollTimers();
    context_.screens.mainMenu().ShowScreen();
    Hide();
    // Exit closes the network after the screen hides; Back leaves it open for the next visit.
    if (closeNetwork) lobby_.CloseNetwork();
}

// ---- provider, games, joining, hosting, leaving ----

bool LobbyScreen::ChooseProvider() {
    const std::vector<Provider> providers = lobby_.ListProviders();
    if (providers.empty()) {
        // With no provider, message text 135 is shown, and the false result makes ShowScreen
        // return to the main menu.
        context_.dialogs.MessageBox(Text(135), 0, *this);
        FocusChat();
        return false;
    }
    std::vector<std::string> names;
    for (const Provider& provider : providers) names.push_back(provider.name);
    context_.run.Log("Lobby: choosing a provider");
    const std::optional<int> chosen = context_.dialogs.Requester(*this, names);
    // A cancelled or out-of-range choice opens no provider and reports failure.
    if (!chosen || *chosen < 0 || *chosen >= static_cast<int>(providers.size())) return false;
    lobby_.OpenProvider(providers[static_cast<std::size_t>(*chosen)].id);
    return true;
}

void LobbyScreen::GamesChanged() {
    // Any change to the games list drops the selection, because the old position may now name
    // another game.
    UnselectListRows();
    currGame_ = -1;
    for (const ListedGame& game : lobby_.games()) context_.run.Log("Lobby game: " + game.name);
    DrawListPanel(scrollGamesPos_);
}

void LobbyScreen::DrawListPanel(int first) {
    // Mode 1 means inside a session, where the right list shows options; any other mode lists the
    // games.
    if (lobby_.state.mode == 1)
        DrawOptionList(first);
    else
        DrawGameList(first);
}

void LobbyScreen::DrawGameList(int first) {
    const std::vector<ListedGame>& games = lobby_.games();
    // Here last is the number of games, not the last index, and it becomes the scroll limit
    // scrollGamesEntries_.
    const int last = static_cast<int>(games.size());
    // Only the highlight of a selection past the list's end is removed; currGame_ itself is reset
    // by the callers.
    if (currGame_ >= last) UnselectListRows();
    scrollGamesEntries_ = static_cast<std::int16_t>(last);
    for (int r = 0; r < L::kRows; ++r) {
        const std::size_t position = static_cast<std::size_t>(first + r);
        config_[r]->SetText(position < games.size() ? games[position].name : std::string());
        config_[r]->SetColour(kGrey);
        value_[r]->SetText("");
        for (int c = 0; c < L::kNations; ++c) flagCombo_[4 * r + c]->SetVisible(false);
    }
}

void LobbyScreen::DrawOptionList(int first) {
    const std::vector<OptionDef>& options = database_.optionTable;
    // For options, the scroll limit is the last index, size - 1.
    scrollGamesEntries_ = static_cast<std::int16_t>(static_cast<int>(options.size()) - 1);
    for (int r = 0; r < L::kRows; ++r) {
        const std::size_t i = static_cast<std::size_t>(first + r);
        if (i >= options.size()) {
            for (Label* row : {config_[r].get(), value_[r].get()}) {
                row->SetText("");
                row->SetColour(kGrey);
            }
            for (int c = 0; c < L::kNations; ++c) flagCombo_[4 * r + c]->SetVisible(false);
            continue;
        }
        const OptionDef& option = options[i];
        const Colour ink = option.frozen ? kGrey : kWhite;
        // Options of type "1" are nation sets. Their value is drawn as four flags, lit for each
        // nation whose bit is set in the mask; for example, mask 5 lights nations 0 and 2.
        const bool nationSet = option.type == "1";
        if (nationSet) {
            const int mask = NationCodeToMask(option.CurrentText());
            for (int c = 0; c < L::kNations; ++c) {
                Picture& picture = *flagCombo_[4 * r + c];
                picture.SetVisible(true);
                picture.SetPicture(mask & (1 << c) ? smallFlagStore_[c] : darkSmallFlagStore_[c]);
            }
        } else {
            for (int c = 0; c < L::kNations; ++c) flagCombo_[4 * r + c]->SetVisible(false);
        }
        // An option without a description leaves the row's text and colour as they were, although
        // its flags have already been set.
        if (option.description.empty()) continue;
        config_[r]->SetText(option.description);
        // Nation-set rows show no text value because the flags carry it.
        value_[r]->SetText(nationSet ? std::string() : option.CurrentText());
        config_[r]->SetColour(ink);
        value_[r]->SetColour(ink);
    }
}

void LobbyScreen::ClearListPanel() {
    for (int r = 0; r < L::kRows; ++r) {
        for (Label* row : {config_[r].get(), value_[r].get()}) {
            row->SetText("");
            row->SetColour(kGrey);
        }
    }
    for (auto& picture : flagCombo_) {
        picture->SetPicture(nullptr);
        picture->SetVisible(false);
    }
    // Resets the right list to position 0 with no selection, then redraws it for the current mode.
    currGame_ = -1;
    scrollGamesPos_ = 0;
    DrawListPanel(0);
}

void LobbyScreen::UnselectListRows() {
    for (auto& row : config_) row->SetBackground(kBlack, true);
}

void LobbyScreen::OnListRowClick(int r) {
    // Games can be selected only while browsing; inside a session a click on a row's name does
    // nothing.
    if (lobby_.state.mode != 0) return;
    const int position = scrollGamesPos_ + r;
    if (config_[r]->Text().empty() || currGame_ == position) return;
    UnselectListRows();
    PlaySound("\\res\\highlight.wav", PlayMode::Async);
    config_[r]->SetBackground(kSelected, true);
    // currGame_ is the absolute position scrollGamesPos_ + r, not the row number.
    currGame_ = static_cast<std::int16_t>(position);
}

void LobbyScreen::OnListRowDoubleClick(int r) {
    // A double-click first commits any name being edited, then joins the game at that position
    // while browsing.
    OnNameFocusLost();
    if (lobby_.state.phase == LobbyPhase::Browsing) Join(scrollGamesPos_ + r);
}

std::string LobbyScreen::MissionTitle(const MissionInfo& mission) const {
    // Language code 2 takes the French title and 3 the German; every other code takes the English
    // one. Each title is cut at its first zero byte.
    switch (context_.support.LanguageCode()) {
        case 2:
            return CutAtZero(mission.frenchName);
        case 3:
            return CutAtZero(mission.germanName);
        default:
            return CutAtZero(mission.englishName);
    }
}

std::optional<MissionFacts> LobbyScreen::LookUpMission(std::string_view missionFile) {
    const std::string& dir = context_.run.paths.frontEndDir;
    const std::optional<MissionInfo> mission = ReadMissionInfo(context_.support, dir, missionFile);
    if (!mission) return std::nullopt;
    // The database path is the front-end directory's res folder joined with the mission's database
    // name, passed through NativePath.
    return MissionFacts{NativePath(dir + "\\res\\" + CutAtZero(mission->database)), MissionTitle(*mission)};
}

void LobbyScreen::Join(int position) {
    if (position < 0) return;
    // The lookup lambda lets the lobby turn the joined game's mission file into its database path
    // and title.
    lobby_.JoinGame(static_cast<std::size_t>(position),
                    [this](std::string_view mission) { return LookUpMission(mission); });
}

void LobbyScreen::HostGame() {
    const std::string& missionFile = context_.run.settings.multimission;
    const std::optional<MissionFacts> mission = LookUpMission(missionFile);
    if (!mission) context_.screens.ReportCorruptInstallation();
    // The requester offers only the mission named in the settings; any choice hosts it, and a
    // cancel returns.
    const std::array<std::string, 1> entries{mission->title};
    context_.run.Log("Lobby: choosing the game to host");
    const std::optional<int> chosen = context_.dialogs.Requester(*this, entries);
    FocusChat();
    if (!chosen || *chosen < 0) return;
    lobby_.HostGame(missionFile, *mission);
}

void LobbyScreen::OnLeaveClick() {
    const LobbyPhase phase = lobby_.state.phase;
    // Acts only inside a game or while a join waits, the same cases in which the button lights.
    if (lobby_.state.mode != 1 && phase != LobbyPhase::Joining) return;
    Click();
    lobby_.LeaveGame();
    // Giving up a join leaves the browsing screen as it is. Leaving a game also resets the lock
    // pictures, fetches the games again, stops the blink and clears the title.
    if (phase == LobbyPhase::Joining) return;
    ClearHighlights();
    ShowLockPictures(false);
    lobby_.RefreshGames();
    flash_.Stop();
    gameTitle_.SetText("");
}

void LobbyScreen::ScrollList(int delta, bool pressed) {
    // Held, the right list moves on only inside a session, with a tick at each row.
    if (!pressed && lobby_.state.mode != 1) return;
    // Down moves only while scrollGamesPos_ + 10 < scrollGamesEntries_. With 20 options the limit
    // is 19, so the top stops at 9 and the rows show options 9 to 19.
    const bool moves = delta < 0 ? scrollGamesPos_ > 0 : scrollGamesPos_ + 10 < scrollGamesEntries_;
    if (!moves) return;
    // Only timer repeats tick; the press of the arrow itself is silent.
    if (!pressed) PlaySound("\\res\\highlight.wav", PlayMode::Async);
    scrollGamesPos_ = static_cast<std::int16_t>(scrollGamesPos_ + delta);
    DrawListPanel(scrollGamesPos_);
}

// ---- players and own choices ----

void LobbyScreen::DrawPlayerList(int first) {
    const LobbyState& s = lobby_.state;
    const int last = static_cast<int>(s.players.size()) - 1;
    // A selection past the end of a shrunken player list is dropped.
    if (currPlayer_ > last) {
        UnselectPlayerRows();
        currPlayer_ = -1;
    }
    for (int r = 0; r < L::kRows; ++r) {
        const int index = first + r;
        if (index < 0 || index > last) {
            players_[r]->SetText("");
            smallFlags_[r]->SetPicture(nullptr);
            continue;
        }
        const LobbyPlayer& e = s.players[static_cast<std::size_t>(index)];
        const std::string name = CutAtZero(e.name);
        // A row whose name is empty after cutting at zero keeps its previous text and colour.
        if (name.empty()) continue;
        const bool own = e.id == s.networklocalid;
        const char* mark = e.id == lobby_.HostId() ? " (HOST)" : own ? " *" : "";
        const std::string text = name + mark;
        // The own row takes the colour chosen here, through s.colour as an index into
        // kColourTable, instead of the colour its list entry carries.
        const Colour colour = own ? ToColour(kColourTable[static_cast<std::size_t>(s.colour)]) : ToColour(e.colour);
        if (players_[r]->Text() != text || players_[r]->GetColour() != colour)
            context_.run.Log("Lobby player: " + text + " [" + ColourText(colour) + "]");
        players_[r]->SetText(text);
        players_[r]->SetColour(colour);
        // The nation is clamped to 0..3 before it indexes the small flags.
        const int nation = std::clamp<int>(own ? s.nation : e.nation, 0, L::kNations - 1);
        smallFlags_[r]->SetPicture(smallFlagStore_[nation]);
    }
}

void LobbyScreen::ClearPlayerList() {
    for (int r = 0; r < L::kRows; ++r) {
        players_[r]->SetText("");
        smallFlags_[r]->SetPicture(nullptr);
    }
    scrollPlayerPos_ = 0;
    DrawPlayerList(0);
}

void LobbyScreen::UnselectPlayerRows() {
    for (auto& row : players_) row->SetBackground(kBlack, true);
}

void LobbyScreen::OnPlayerRowClick(int r) {
    const int index = scrollPlayerPos_ + r;
    if (players_[r]->Text().empty() || currPlayer_ == index) return;
    UnselectPlayerRows();
    PlaySound("\\res\\highlight.wav", PlayMode::Async);
    players_[r]->SetBackground(kSelected, true);
    currPlayer_ = static_cast<std::int16_t>(index);
}

void LobbyScreen::ScrollPlayers(int delta, bool pressed) {
    // Held, the first step waits 200 ms and the next come every 50 ms.
    if (!pressed) (delta < 0 ? scrollPlayersUp_ : scrollPlayersDown_).SetInterval(kPlayerScrollRepeatMs);
    const int last = static_cast<int>(lobby_.state.players.size()) - 1;
    // With 15 players (last 14), the top of the list stops at 4, and the rows show players 4 to
    // 14.
    const bool moves = delta < 0 ? scrollPlayerPos_ > 0 : scrollPlayerPos_ + 10 < last;
    if (!moves) return;
    if (pressed) Click();
    scrollPlayerPos_ = static_cast<std::int16_t>(scrollPlayerPos_ + delta);
    DrawPlayerList(scrollPlayerPos_);
}

void LobbyScreen::Kick() {
    const LobbyState& s = lobby_.state;
    // Acts only when a selected player is still within the list and s.host is -1.
    if (currPlayer_ == -1 || s.host != -1 || currPlayer_ >= static_cast<int>(s.players.size())) return;
    Click();
    // The kick names the player by id, not by row.
    lobby_.Kick(s.players[static_cast<std::size_t>(currPlayer_)].id);
}

void LobbyScreen::ShowOwnColour() {
    playerColour_.SetColour(ToColour(kColourTable[static_cast<std::size_t>(lobby_.state.colour)]));
}

void LobbyScreen::ShowOwnNation() {
    // The nation is clamped to 0..3 before it indexes the large flags.
    flag_.SetPicture(flagStore_[std::clamp<int>(lobby_.state.nation, 0, L::kNations - 1)]);
}

void LobbyScreen::ShowOwnAircraft() {
    currentPlane_.SetText(Text(kAircraftText + lobby_.state.plane));
}

void LobbyScreen::OnColourClick() {
    Click();
    lobby_.NextColour();
}

void LobbyScreen::OnFlagClick() {
    lobby_.NextNation();
    Click();
}

void LobbyScreen::ChooseAircraft() {
    Click();
    // Only the aircraft the lobby allows are offered, and the chosen index maps back through the
    // same vector.
    const std::vector<int> aircraft = lobby_.AllowedAircraft();
    std::vector<std::string> names;
    for (int plane : aircraft) names.push_back(Text(kAircraftText + plane));
    HideAllHelpLabels();
    helpTimer_.Stop();
    const std::optional<int> chosen = context_.dialogs.Requester(*this, names);
    if (chosen && *chosen >= 0 && *chosen < static_cast<int>(aircraft.size()))
        lobby_.ChooseAircraft(aircraft[static_cast<std::size_t>(*chosen)]);
    FocusChat();
}

// ---- options, lock and start ----

void LobbyScreen::OnValueClick(int r) {
    // While browsing, a click on a row's value half selects the game, as a click on its name half
    // does.
    if (lobby_.state.mode == 0) return OnListRowClick(r);
    const LobbyState& s = lobby_.state;
    // A zero s.host blocks any option change.
    if (s.host == 0) return;
    const std::size_t i = static_cast<std::size_t>(scrollGamesPos_ + r);
    if (i >= database_.optionTable.size()) return;
    const OptionDef& option = database_.optionTable[i];
    // Frozen options change only once the game is unlocked, and nation sets change only through
    // their flags.
    if ((option.frozen && !s.unlocked) || option.type == "1") return;
    Click();
    lobby_.CycleOptionValue(i);
}

void LobbyScreen::OnFlagComboClick(int k) {
    const LobbyState& s = lobby_.state;
    if (!s.unlocked || s.host == 0 || s.mode != 1) return;
    Click();
    // Picture k lies on row k / 4 and stands for nation k % 4. For example, k = 9 toggles nation 1
    // of the option at scrollGamesPos_ + 2.
    lobby_.ToggleNationInSet(static_cast<std::size_t>(scrollGamesPos_ + k / 4), k % 4);
}

void LobbyScreen::Lock() {
    if (lobby_.state.phase != LobbyPhase::HostOpen) return;
    HideAllHelpLabels();
    helpTimer_.Stop();
    Click();
    lobby_.Lock();
    // After locking, the background shows picture 3 and the button shows picture 2, and the blink
    // stops so they stay in place.
    lockBack_.SetPicture(lockIcon_[3]);
    activeButton_[L::kLock]->SetPicture(lockIcon_[2]);
    ClearHighlights();
    flash_.Stop();
}

void LobbyScreen::OnFlash() {
    Picture& lock = *activeButton_[L::kLock];
    // Each tick swaps the lock button between its lit picture and no picture.
    if (lock.Shows(buttonHighLight_[L::kLock]))
        lock.Clear();
    else
        lock.SetPicture(buttonHighLight_[L::kLock]);
}

void LobbyScreen::ShowLockPictures(bool open) {
    // The closed pictures are 0 (dark) and 1 (lit), the open ones 2 and 3; the lit one becomes the
    // picture the blink shows.
    lockBack_.SetPicture(lockIcon_[open ? 2 : 0]);
    buttonHighLight_[L::kLock] = lockIcon_[open ? 3 : 1];
}

void LobbyScreen::Start() {
    if (lobby_.state.phase != LobbyPhase::HostLocked) return;
    Click();
    lobby_.StartGame();
}

// ---- chat and name ----

void LobbyScreen::OnChatKey(std::int32_t key) {
    // While a join waits, Escape gives it up.
    if (key == kKeyEscape && lobby_.state.phase == LobbyPhase::Joining) return lobby_.CancelJoin();
    // Empty lines aren't sent, and the input is emptied after each line is sent.
    if (key != kEnter || chatInput_.Text().empty()) return;
    Click();
    lobby_.SendChat(chatInput_.Text());
    chatInput_.SetText("");
}

void LobbyScreen::OnNameKey(std::int32_t key) {
    if (key != kEnter) return;
    FrontSettings& settings = context_.run.settings;
    // On Enter, an empty field restores the stored name and saves it, while a new name is kept
    // only in memory. Losing focus is what saves a new name.
    if (playerName_.Text().empty()) {
        playerName_.SetText(settings.name);
        context_.run.SaveSetting("network", "name", settings.name);
    } else {
        settings.name = playerName_.Text();
    }
    // Both paths pass the resulting name to the lobby and return the focus to the chat.
    lobby_.SetPlayerName(settings.name);
    FocusChat();
}

void LobbyScreen::OnNameFocusLost() {
    FrontSettings& settings = context_.run.settings;
    if (playerName_.Text().empty()) {
        playerName_.SetText(settings.name);
    } else {
        settings.name = playerName_.Text();
        context_.run.SaveSetting("network", "name", settings.name);
    }
    // On focus loss, an empty field restores the stored name without saving it, while a new name
    // is stored and saved.
    lobby_.SetPlayerName(settings.name);
}

// ---- what the lobby tells the screen ----

std::string LobbyScreen::Text(int number) {
    return context_.run.texts[number];
}

void LobbyScreen::WriteNetworkSetting(std::string_view key, int value) {
    // Saved under the network section as number text.
    context_.run.SaveSetting("network", key, NumberText(value));
}

void LobbyScreen::ChatLineAdded(std::string_view text, Rgb colour) {
    context_.run.Log("Lobby chat: " + std::string(text) + " [" + ColourText(colour) + "]");
    ShowChat();
}

void LobbyScreen::ShowChat() {
    const auto& lines = lobby_.chat.lines();
    for (int i = 0; i < L::kChatLines; ++i) {
        // Line i of the lobby's chat goes into label i, with that line's own colour.
        chat_[i]->SetText(lines[static_cast<std::size_t>(i)].text);
        chat_[i]->SetColour(ToColour(lines[static_cast<std::size_t>(i)].colour));
    }
}

void LobbyScreen::PlayersChanged() {
    DrawPlayerList(scrollPlayerPos_);
}

void LobbyScreen::OptionsChanged() {
    // Options are redrawn only inside a session; outside one, the right list shows games.
    if (lobby_.state.mode == 1) DrawListPanel(scrollGamesPos_);
}

void LobbyScreen::OwnColourChanged() {
    // The colour is the one choice the front end keeps in memory between visits.
    context_.run.settings.colour = static_cast<std::int16_t>(lobby_.state.colour);
    ShowOwnColour();
}

void LobbyScreen::OwnNationChanged() {
    ShowOwnNation();
}

void LobbyScreen::OwnAircraftChanged() {
    ShowOwnAircraft();
}

namespace {

bool InSession(LobbyPhase phase) {
    // Only Member, HostOpen and HostLocked count as being inside a game.
    return phase == LobbyPhase::Member || phase == LobbyPhase::HostOpen || phase == LobbyPhase::HostLocked;
}

}  // namespace

void LobbyScreen::PhaseChanged() {
    // shownPhase_ holds the phase handled last, so entering or leaving a session is found by
    // comparing it with the new phase.
    const LobbyPhase was = shownPhase_, phase = lobby_.state.phase;
    shownPhase_ = phase;
    if (phase == LobbyPhase::Joining) FocusChat();  // where Escape gives the join up
    // Starting stops the polling and the blink and skips the session transitions below.
    if (phase == LobbyPhase::Starting) {
        SetNetworkTimers(false);
        flash_.Stop();
        return;
    }
    if (!InSession(was) && InSession(phase)) {
        // Any session phase other than Member means this player hosts, so the lock starts to
        // blink.
        const bool hosting = phase != LobbyPhase::Member;
        context_.run.Log((hosting ? "Lobby: hosting " : "Lobby: joined a game of ") + lobby_.state.gameTitle);
        gameTitle_.SetText(lobby_.state.gameTitle);
        // The name can't be edited for the whole session.
        playerName_.SetEnabled(false);
        ClearListPanel();
        UnselectListRows();
        ClearPlayerList();
        UnselectPlayerRows();
        currGame_ = -1;
        SetNetworkTimers(true);
        if (hosting) flash_.Start();
    } else if (InSession(was) && !InSession(phase)) {
        // Every way out stops the network timers: a lobby that is browsing waits for nothing.
        SetNetworkTimers(false);
        flash_.Stop();
        playerName_.SetEnabled(true);
        ClearListPanel();
        UnselectListRows();
        ClearPlayerList();
        UnselectPlayerRows();
        currPlayer_ = -1;
        gameTitle_.SetText("");
    }
}

void LobbyScreen::Tell(const std::string& message) {
    HideAllHelpLabels();
    helpTimer_.Stop();
    context_.dialogs.MessageBox(message, 0, *this);
    FocusChat();
}

void LobbyScreen::SessionEnded(SessionEnd how) {
    if (how == SessionEnd::Kicked) {
        ClearHighlights();
        // Being kicked resets the lock to its open pictures.
        ShowLockPictures(true);
    }
}

void LobbyScreen::GameStarting(const std::string& optionString, const NetGameInfoBytes& info) {
    SetNetworkTimers(false);
    flash_.Stop();
    const LobbyState& s = lobby_.state;
    // The launch uses game mode 3 and launch code slot 3. Pilot, nation and plane come from the
    // lobby state, and the options string is passed as received.
    NetworkLaunch launch{
        .gameMode = kNetworkGameMode,
        .checkCode = context_.run.launchCodes[3],
        .pilotName = s.playerName,
        .dedicated = false,
        .nationality = s.nation,
        .plane = s.plane,
        .options = optionString};
    // The net game info bytes are copied into the launch record's own array.
    std::copy(info.begin(), info.end(), launch.netGameInfo.begin());
    context_.screens.launcher().LaunchNetworkGame(launch);
}

}  // namespace altavex
