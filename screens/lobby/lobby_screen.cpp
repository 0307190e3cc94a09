/*
 * Runs the multiplayer lobby screen by passing the player's actions to the Lobby model and
 * redrawing whatever the model reports as changed through the LobbyView callbacks. The constructor
 * builds the network worker, the model, the three areas (players, list, chat) and three loop
 * timers. ShowScreen loads the screen once, enters the lobby, asks for a provider and then lists
 * the games. PhaseChanged switches between browsing and being in a game: it starts or stops the
 * chat and player timers, clears both lists, and locks or frees the name field. GameStarting stops
 * the timers and hands the launch data to the launcher.
 */
#include "screens/lobby/lobby_screen.h"

#include "base/file_names.h"
#include "base/number_text.h"
#include "base/text_encoding.h"
#include "run/settings.h"
#include "screens/launcher.h"
#include "screens/lobby/lobby_style.h"
#include "screens/main_menu.h"
#include "screens/mission_files.h"
#include "support/records/byte_codec.h"
#include "support/records/network_records.h"
#include "ui/background_window.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace altavex {

using namespace lobby_style;

namespace {

// The chat timer handles one queued message per 250 ms tick, the player timer refreshes the player
// list each second, and the flash timer toggles the lock's picture each 250 ms, so one full blink
// takes 500 ms.
constexpr std::uint32_t kChatTickMs = 250, kPlayerTickMs = 1000, kFlashMs = 250;
constexpr std::int32_t kNetworkGameMode = 3;
constexpr int kAircraftText = 150;
constexpr int kEnter = 13;
// Valid stored aircraft numbers run from 0 to kAircraft - 1; the text for aircraft p is Text(150 +
// p), so aircraft 2 reads Text(152).
constexpr int kAircraft = static_cast<int>(kAircraftCount);

std::string ColourText(Rgb c) {
    return lobby_style::ColourText(ToColour(c));
}

// The lobby's session calls run on a thread of their own; a test's sessions run at once, so that
// a scripted test sees each answer as soon as it acts.
std::unique_ptr<NetworkWorker> MakeWorker(EventLoop& loop, SessionCalls& sessions, bool inlineCalls,
                                          std::unique_ptr<Network>& inlineNetwork) {
    // Inline: the Network lives in inlineNetwork_, which is declared before worker_ and so already
    // exists when it is assigned here, and the InlineWorker only refers to it.
    if (inlineCalls) {
        inlineNetwork = std::make_unique<Network>(sessions);
        return std::make_unique<InlineWorker>(*inlineNetwork);
    }
    // Finished calls are posted back to the event loop, so their results reach the lobby on the
    // loop's thread. The lambda holds the loop by reference, so the loop must outlive the worker.
    return std::make_unique<ThreadWorker>(sessions, [&loop](NetworkWorker::Done done) { loop.Post(std::move(done)); });
}

// A member trying to get back into its game still shows it, and its timers drive the attempts.
bool InSession(LobbyPhase phase) {
    // Browsing, Joining and Starting count as outside a session here, which is why PhaseChanged
    // handles the move out of Starting separately.
    return phase == LobbyPhase::Member || phase == LobbyPhase::Reconnecting || phase == LobbyPhase::HostOpen ||
           phase == LobbyPhase::HostLocked;
}

}  // namespace

// Members are set up in the header's declaration order: inlineNetwork_ and worker_ before
// database_ and lobby_, and lobby_ before the areas that draw it. Reordering the header would hand
// lobby_ a worker or database that does not exist yet.
LobbyScreen::LobbyScreen(ScreenContext& context, SessionCalls& sessions, bool inlineCalls,
                         std::unique_ptr<NetworkWorker> worker)
    : MenuScreen(context.ui, kLobbyLayout),
      context_(context),
      worker_(worker ? std::move(worker) : MakeWorker(context.ui.loop(), sessions, inlineCalls, inlineNetwork_)),
      lobby_(*worker_, database_, *this, context.support.LanguageCode()),
      playerName_(this, L::kPlayerName, FontStyle{}, kNameInk, kBlack),
      playerColour_(this, L::kColourSample, kBlack),
      changeColour_(this, L::kChangeColour),
      flag_(this, L::kFlag),
      currentPlane_(this, L::kCurrentPlane, FontStyle{}, kNameInk),
      gameTitle_(this, L::kGameTitle, kTitleFont, kWhite, Align::Centre),
      lockBack_(this, L::kLockBack),
      players_({*this, context.ui, lobby_, database_, [this] { OnAreaMouseMove(); }}, smallFlagStore_),
      list_({*this, context.ui, lobby_, database_, [this] { OnAreaMouseMove(); }}, smallFlagStore_,
            darkSmallFlagStore_,
            {.join = [this](int position) { Join(position); },
             .nextValue = [this](std::size_t option) { lobby_.CycleOptionValue(option); },
             .toggleNation = [this](std::size_t option, int nation) { lobby_.ToggleNationInSet(option, nation); },
             .beforeJoin = [this] { OnNameFocusLost(); }}),
      chat_({*this, context.ui, lobby_, database_, [this] { OnAreaMouseMove(); }, [this] { lobby_.CancelJoin(); }},
            [this](std::int32_t key) { OnChatKey(key); }),
      chatTimer_(context.ui.loop(), kChatTickMs, [this] { lobby_.HandleNextMessage(); }),
      playerTimer_(context.ui.loop(), kPlayerTickMs, [this] { lobby_.RefreshLobbyPlayers(); }),
      flash_(context.ui.loop(), kFlashMs, [this] { OnFlash(); }) {
    // Each nation n gets three pictures: its big flag, its small flag and a dark small flag. The
    // list panel and player list hold references to these arrays, so they must stay filled for as
    // long as the screen exists.
    ImageLibrary& images = context.ui.images;
    for (int n = 0; n < L::kNations; ++n) {
        flagStore_[n] = images.Get(Art("flag" + std::to_string(n)));
        smallFlagStore_[n] = images.Get(Art("smallflag" + std::to_string(n)));
        darkSmallFlagStore_[n] = images.Get(Art("smallflag" + std::to_string(n) + "_dark"));
    }
    for (int k = 0; k < L::kLockPictures; ++k) lockIcon_[k] = images.Get(Art("lock" + std::to_string(k)));

    currentPlane_.SetBackground(kBlack, true);
    playerName_.onKeyPress = [this](std::int32_t key) { OnNameKey(key); };
    playerName_.onFocusLost = [this] { OnNameFocusLost(); };
    changeColour_.onClick = [this] { OnColourClick(); };
    flag_.onClick = [this] { OnFlagClick(); };

    // The lock's background lies under its button, and the help lines over everything.
    for (auto& button : activeButton_) button->BringToFront();
    changeColour_.BringToFront();
    for (auto& help : helpLabel_) help->BringToFront();
    helpLabel_[L::kJoin]->SetColour(kNameInk);

    // Each button's lambda captures its own index i. Releasing any button stops both lists
    // scrolling, so a held arrow never keeps repeating after its release.
    for (int i = 0; i < ButtonCount(); ++i) {
        activeButton_[i]->onMouseMove = [this, i](const MouseArgs&) { OnLamplessButtonMouseMove(i); };
        activeButton_[i]->onMouseUp = [this](const MouseArgs&) { StopScrolling(); };
    }
    // The arrows act on the press rather than on the click; StopScrolling ends the repeat on
    // mouse-up or on a move over the quiet backdrop.
    activeButton_[L::kPlayersUp]->onMouseDown = [this](const MouseArgs&) { players_.StartScrolling(-1); };
    activeButton_[L::kPlayersDown]->onMouseDown = [this](const MouseArgs&) { players_.StartScrolling(+1); };
    activeButton_[L::kListUp]->onMouseDown = [this](const MouseArgs&) { list_.StartScrolling(-1); };
    activeButton_[L::kListDown]->onMouseDown = [this](const MouseArgs&) { list_.StartScrolling(+1); };
    backdrop_.onMouseMove = [this](const MouseArgs&) { OnQuietMouseMove(); };
    // Over a help line only the help lines go: the lit button and a held arrow stay.
    for (auto& help : helpLabel_)
        help->onMouseMove = [this](const MouseArgs&) {
            HideAllHelpLines();
            helpTimer_.Stop();
        };
}

LobbyScreen::~LobbyScreen() = default;

void LobbyScreen::Load() {
    PrepareAndAttach();
    // Every button is marked available; whether it lights is decided later by ButtonLights.
    std::fill(buttonAvailable_.begin(), buttonAvailable_.end(), true);
    LoadMenuScreen();
    // The arrows and the two buttons that never light have no help line.
    for (int i : {L::kPlayersUp, L::kPlayersDown, L::kListUp, L::kListDown, L::kNeverLit1, L::kNeverLit2})
        helpLabel_[i]->SetText("");
    // Chat, lists, selections and the chat input are reset, so a reloaded screen shows no state
    // left over from a previous visit.
    lobby_.ClearChat();
    chat_.Show();
    list_.Clear();
    players_.Clear();
    players_.Deselect();
    chat_.Input().SetText("");
    playerName_.SetEnabled(true);
    ShowOwnAircraft();
    // ShowScreen checks this flag, so Load runs only on the first visit.
    loaded_ = true;
}

void LobbyScreen::ShowScreen() {
    // The screen is first reset to its browsing look: buttons dark, no blinking, no title, lock
    // closed, stored name back in the field, and no timers until a game is entered.
    if (!loaded_) Load();
    FrontSettings& settings = context_.run.settings;
    PutOutButtons();
    flash_.Stop();
    gameTitle_.SetText("");
    ShowLockPictures(false);
    playerName_.SetText(settings.name);
    playerName_.SetEnabled(true);
    list_.Clear();
    players_.Clear();
    players_.Unselect();
    list_.Unselect();
    SetNetworkTimers(false);
    const std::string stored = ReadSetting(context_.run.SettingsFile(), "network", "aircraft");
    // Examples: a stored "3.4" gives 3; "abc", "0" or a negative value gives 0.
    const double p = std::strtod(stored.c_str(), nullptr);
    // Rounded to the nearest whole number; 11.5 and above would round past the last aircraft, and
    // such a value is no aircraft, as a value out of range is not.
    const long rounded = p > 0 && p < kAircraft ? std::lround(p) : 0;
    // A value just below kAircraft, such as kAircraft - 0.4, rounds up to kAircraft, and this
    // second check turns it into 0.
    const int plane = rounded < kAircraft ? static_cast<int>(rounded) : 0;
    // The player's name, colour, nation and plane reach the model before a provider is chosen, so
    // the provider's games are requested with them already in place.
    lobby_.EnterLobby({settings.name, settings.colour, settings.nationality, plane});

    // No provider was chosen, or none exists. The main menu is shown before this screen hides, and
    // the network is closed last.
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
    // Pending events are handled first, so the lobby is drawn before the blocking click sound
    // plays.
    ui_.loop().ProcessPendingEvents();
    PlaySound("\\res\\newpage.wav", PlayMode::Sync);
    FocusChat();
}

// ---- shared operations ----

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
    ui_.gui.SetFocus(&chat_.Input());
}

// The conditions here only decide whether a button lights up; most click handlers check their own
// condition again before acting.
bool LobbyScreen::ButtonLights(int button) const {
    const LobbyState& s = lobby_.state;
    switch (button) {
        case L::kKick:
            // A player must be selected, and s.host must be non-zero.
            return players_.Selected() != -1 && s.host != 0;
        case L::kHost:
        case L::kProvider:
        case L::kRefresh:
            return lobby_.OutsideGame();
        case L::kJoin:
            return list_.Selected() != -1;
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
        case L::kBack:
        case L::kExit:
        case L::kAircraft:
            // A start that has begun ends in the launch: nothing may leave or change it.
            return s.phase != LobbyPhase::Starting;
        default:
            return true;
    }
}

// ---- pointer ----

bool LobbyScreen::LitByPointer(int i) const {
    // The lock's picture belongs to its blinking: it only sounds, once per visit.
    return i != L::kLock;
}

// While the flash timer runs, OnFlash owns the lock button's picture, so the menu's hover handling
// leaves it alone.
bool LobbyScreen::PictureHeldElsewhere(int i) const {
    return i == L::kLock && flash_.Running();
}

// Moving the pointer over the empty backdrop also releases a held arrow.
void LobbyScreen::OnQuietMouseMove() {
    OnLamplessQuietMouseMove();
    StopScrolling();
}

void LobbyScreen::OnAreaMouseMove() {
    PutOutButtons();
    HideAllHelpLines();
}

void LobbyScreen::StopScrolling() {
    players_.StopScrolling();
    list_.StopScrolling();
}

// ---- buttons ----

void LobbyScreen::OnActiveButtonClick(int i) {
    const LobbyState& s = lobby_.state;
    // Only Back, Exit and Aircraft are blocked here by their light; each of the other cases checks
    // its own condition below.
    if (!ButtonLights(i) && (i == L::kBack || i == L::kExit || i == L::kAircraft)) return;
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
            if (lobby_.OutsideGame()) {
                Click();
                HostGame();
            }
            FocusChat();
            break;
        case L::kJoin:
            // Joining needs a selected game and the browsing phase; a join that is already waiting
            // or an open session ignores the click.
            if (list_.Selected() != -1 && s.phase == LobbyPhase::Browsing) {
                Click();
                Join(list_.Selected());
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
            if (lobby_.OutsideGame()) {
                ChooseProvider();
                // After a new provider is chosen, the games are fetched again; this happens even
                // when the requester was cancelled, in which case the games come from whatever is
                // still open.
                lobby_.RefreshGames();
            }
            break;
        case L::kRefresh:
            if (lobby_.OutsideGame()) lobby_.RefreshGames();
            break;
        default:
            break;  // the arrows act on pressing; 11 and 12 do nothing
    }
}

void LobbyScreen::BackToMainMenu(bool closeNetwork) {
    Click();
    // Inside a game, both selections are dropped, so the next visit starts with none.
    if (lobby_.state.mode == 1) {
        players_.Deselect();
        list_.Deselect();
    }
    // The game is left and any waiting is stopped, and the timers are halted before the screen
    // hides, so nothing keeps polling the network behind the main menu.
    lobby_.LeaveGame(Lobby::Goodbye::Unsaid);
    lobby_.StopWaiting();
    SetNetworkTimers(false);
    // Nothing blinks on a hidden screen.
    flash_.Stop();
    StopScrolling();
    context_.screens.mainMenu().ShowScreen();
    Hide();
    // Exit also closes the network; Back leaves it open for the next visit.
    if (closeNetwork) lobby_.CloseNetwork();
}

// ---- provider, games, joining, hosting, leaving ----

bool LobbyScreen::ChooseProvider() {
    const std::vector<Provider> providers = lobby_.ListProviders();
    if (providers.empty()) {
        context_.dialogs.MessageBox(Text(135), 0, *this);
        FocusChat();
        return false;
    }
    std::vector<std::string> names;
    for (const Provider& provider : providers) names.push_back(provider.name);
    // Last, a server nobody listed yet: its address typed by the player.
    names.push_back(Text(lobby_text::kEnterAddress));
    context_.run.Log("Lobby: choosing a provider");
    const std::optional<int> chosen = context_.dialogs.Requester(*this, names);
    // The last entry (index equal to providers.size()) is the typed address. With two providers,
    // for example, choice 2 opens the address box, and anything above 2, below 0, or a cancel
    // returns false.
    if (!chosen || *chosen < 0 || *chosen > static_cast<int>(providers.size())) return false;
    if (*chosen == static_cast<int>(providers.size())) return EnterServerAddress();
    const Provider& provider = providers[static_cast<std::size_t>(*chosen)];
    // The second argument is true only for provider names that begin with "Server ".
    lobby_.OpenProvider(provider.id, provider.name.rfind("Server ", 0) == 0);
    return true;
}

bool LobbyScreen::EnterServerAddress() {
    lobby_.AddChatLine(Text(lobby_text::kAddressPrompt), kLightGrey);
    context_.run.Log("Lobby: typing a server address");
    // An empty answer counts as a cancel: nothing is opened and false is returned, which sends
    // ProviderRefused back to the main menu.
    const std::string typed = context_.dialogs.InputBox("", *this);
    FocusChat();
    if (typed.empty()) return false;
    lobby_.OpenServerAddress(typed);
    return true;
}

void LobbyScreen::ProviderRefused() {
    // Nothing is open: another choice, or back to the main menu.
    if (ChooseProvider())
        lobby_.RefreshGames();
    else
        BackToMainMenu(true);
}

void LobbyScreen::GamesChanged() {
    // Positions in the old list no longer match the new games, so the selection is dropped before
    // redrawing.
    list_.Unselect();
    list_.Deselect();
    for (const ListedGame& game : lobby_.games()) context_.run.Log("Lobby game: " + game.name);
    list_.Draw();
}

std::string LobbyScreen::MissionTitle(const MissionInfo& mission) const {
    // Language code 2 takes the French name, 3 the German name, and any other code the English
    // name. Each name is cut at its first zero byte.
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
    // The database path is built as the front-end directory plus "\res\" plus the mission's
    // database name, then converted by NativePath.
    return MissionFacts{NativePath(dir + "\\res\\" + CutAtZero(mission->database)), MissionTitle(*mission)};
}

void LobbyScreen::Join(int position) {
    // -1 means no selection, so it is ignored.
    if (position < 0) return;
    // The model gets a lookup function, so it can resolve whichever mission file the joined game
    // names.
    lobby_.JoinGame(static_cast<std::size_t>(position),
                    [this](std::string_view mission) { return LookUpMission(mission); });
}

void LobbyScreen::HostGame() {
    const std::string& missionFile = context_.run.settings.multimission;
    const std::optional<MissionFacts> mission = LookUpMission(missionFile);
    if (!mission) context_.screens.ReportCorruptInstallation();
    // The requester offers one entry, the configured multiplayer mission; only a cancel or a
    // negative answer stops the hosting.
    const std::array<std::string, 1> entries{mission->title};
    context_.run.Log("Lobby: choosing the game to host");
    const std::optional<int> chosen = context_.dialogs.Requester(*this, entries);
    FocusChat();
    if (!chosen || *chosen < 0) return;
    lobby_.HostGame(missionFile, *mission);
}

void LobbyScreen::OnLeaveClick() {
    // The phase is read before LeaveGame, because that call can change the model's state through
    // the view callbacks.
    const LobbyPhase phase = lobby_.state.phase;
    if (lobby_.state.mode != 1 && phase != LobbyPhase::Joining) return;
    Click();
    lobby_.LeaveGame();
    // Giving up a waiting join leaves the browsing list as it was, so the reset below is skipped.
    if (phase == LobbyPhase::Joining) return;
    players_.Deselect();
    list_.Deselect();
    PutOutButtons();
    ShowLockPictures(false);
    lobby_.RefreshGames();
    flash_.Stop();
    gameTitle_.SetText("");
}

void LobbyScreen::Kick() {
    const LobbyState& s = lobby_.state;
    const int selected = players_.Selected();
    // The selected row is checked against the player count, so a selection left over from a longer
    // list cannot index past the end.
    if (selected == -1 || s.host != -1 || selected >= static_cast<int>(s.players.size())) return;
    Click();
    lobby_.Kick(s.players[static_cast<std::size_t>(selected)].id);
}

void LobbyScreen::ShowOwnColour() {
    playerColour_.SetColour(ToColour(kColourTable[static_cast<std::size_t>(lobby_.state.colour)]));
}

void LobbyScreen::ShowOwnNation() {
    // The nation is clamped into 0..kNations-1 before it indexes the flag array.
    flag_.SetPicture(flagStore_[std::clamp<int>(lobby_.state.nation, 0, L::kNations - 1)]);
}

void LobbyScreen::ShowOwnAircraft() {
    currentPlane_.SetText(Text(kAircraftText + lobby_.state.plane));
}

void LobbyScreen::OnColourClick() {
    // Once a start has begun, colour and nation are frozen, matching the dark Aircraft, Back and
    // Exit buttons.
    if (lobby_.state.phase == LobbyPhase::Starting) return;
    Click();
    lobby_.NextColour();
}

void LobbyScreen::OnFlagClick() {
    if (lobby_.state.phase == LobbyPhase::Starting) return;
    // The model decides whether the nation changes, and it plays the click through the callback.
    lobby_.NextNation([this] { Click(); });
}

void LobbyScreen::ChooseAircraft() {
    Click();
    const std::vector<int> aircraft = lobby_.AllowedAircraft();
    std::vector<std::string> names;
    for (int plane : aircraft) names.push_back(Text(kAircraftText + plane));
    HideAllHelpLines();
    helpTimer_.Stop();
    const std::optional<int> chosen = context_.dialogs.Requester(*this, names);
    // The names list runs parallel to the aircraft list, so the chosen index maps straight back to
    // an aircraft number; a cancel or an out-of-range answer changes nothing.
    if (chosen && *chosen >= 0 && *chosen < static_cast<int>(aircraft.size()))
        lobby_.ChooseAircraft(aircraft[static_cast<std::size_t>(*chosen)]);
    FocusChat();
}

bool LobbyScreen::GoOnWithoutAwayPlayers() {
    const std::string question = lobby_.AwayQuestion();
    // An empty question means no seats are held for absent players, so the action goes ahead
    // without asking.
    if (question.empty()) return true;
    // An answer of 0 from the requester counts as yes.
    const bool yes = context_.dialogs.MessageBox(question, 1, *this) == 0;
    FocusChat();
    return yes;
}

void LobbyScreen::Lock() {
    if (lobby_.state.phase != LobbyPhase::HostOpen) return;
    HideAllHelpLines();
    helpTimer_.Stop();
    Click();
    if (!GoOnWithoutAwayPlayers()) return;
    // The pictures are set in a callback that runs only if the model actually locks the session.
    lobby_.Lock([this] {
        lockBack_.SetPicture(lockIcon_[3]);
        activeButton_[L::kLock]->SetPicture(lockIcon_[2]);
        // The lock keeps its picture while it blinks; then the blinking stops.
        PutOutButtons();
        flash_.Stop();
    });
}

void LobbyScreen::OnFlash() {
    Picture& lock = *activeButton_[L::kLock];
    // Each tick swaps the lock between its highlight picture and no picture at all.
    if (lock.Shows(buttonHighLight_[L::kLock]))
        lock.Clear();
    else
        lock.SetPicture(buttonHighLight_[L::kLock]);
}

void LobbyScreen::ShowLockPictures(bool open) {
    // Open uses lock pictures 2 and 3, closed uses 0 and 1: one for the background and one for the
    // button's highlight.
    lockBack_.SetPicture(lockIcon_[open ? 2 : 0]);
    buttonHighLight_[L::kLock] = lockIcon_[open ? 3 : 1];
}

void LobbyScreen::Start() {
    if (lobby_.state.phase != LobbyPhase::HostLocked) return;
    Click();
    if (!GoOnWithoutAwayPlayers()) return;
    lobby_.StartGame();
}

// ---- chat and name ----

void LobbyScreen::OnChatKey(std::int32_t key) {
    // Only Enter with some text typed sends a line; the input is cleared after the hand-off.
    if (key != kEnter || chat_.Input().Text().empty()) return;
    lobby_.SendChat(chat_.Input().Text(), [this] { Click(); });
    chat_.Input().SetText("");
}

void LobbyScreen::OnNameKey(std::int32_t key) {
    if (key != kEnter) return;
    FrontSettings& settings = context_.run.settings;
    // An empty name on Enter puts the stored name back and saves it again. A non-empty name
    // updates the settings in memory, and OnNameFocusLost saves it.
    if (playerName_.Text().empty()) {
        playerName_.SetText(settings.name);
        context_.run.SaveSetting("network", "name", settings.name);
    } else {
        settings.name = playerName_.Text();
    }
    lobby_.SetPlayerName(settings.name);
    FocusChat();
}

void LobbyScreen::OnNameFocusLost() {
    FrontSettings& settings = context_.run.settings;
    // Same rule as on Enter, except that here a changed name is saved to the settings file.
    if (playerName_.Text().empty()) {
        playerName_.SetText(settings.name);
    } else {
        settings.name = playerName_.Text();
        context_.run.SaveSetting("network", "name", settings.name);
    }
    lobby_.SetPlayerName(settings.name);
}

// ---- what the lobby tells the screen ----

std::string LobbyScreen::Text(int number) {
    return context_.run.texts[number];
}

void LobbyScreen::WriteNetworkSetting(std::string_view key, int value) {
    context_.run.SaveSetting("network", key, NumberText(value));
}

void LobbyScreen::ChatLineAdded(std::string_view text, Rgb colour) {
    context_.run.Log("Lobby chat: " + std::string(text) + " [" + ColourText(colour) + "]");
    chat_.Show();
}

void LobbyScreen::PlayersChanged() {
    players_.Draw();
}

void LobbyScreen::PlayersCleared() {
    players_.Clear();
}

void LobbyScreen::OptionsChanged() {
    // The options are drawn in the list only inside a game (mode 1); while browsing, the list
    // shows games instead.
    if (lobby_.state.mode == 1) list_.Draw();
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

void LobbyScreen::PhaseChanged() {
    const LobbyPhase was = shownPhase_, phase = lobby_.state.phase;
    // shownPhase_ remembers the last phase the screen acted on, so each call compares against the
    // previous phase and not the model's history.
    shownPhase_ = phase;
    if (phase == LobbyPhase::Joining) FocusChat();  // where Escape gives the join up
    if (phase == LobbyPhase::Starting) {
        // The start ends in the launch, which ends the program: the quit question would only cut
        // it short.
        ui_.backgrounds.HoldQuit(true);
        SetNetworkTimers(false);
        flash_.Stop();
        return;
    }
    if (was == LobbyPhase::Starting) {
        ui_.backgrounds.HoldQuit(false);
        // The start could not be sent: the game goes on where it was.
        if (InSession(phase)) return SetNetworkTimers(true);
    }
    // The title shows from the moment the game is being made or joined.
    GameTitleChanged();
    // Entering a session: the name is frozen, the browsing rows are cleared so the options can
    // fill the list, and polling begins.
    if (!InSession(was) && InSession(phase)) {
        const bool hosting = phase != LobbyPhase::Member;
        context_.run.Log((hosting ? "Lobby: hosting " : "Lobby: joined a game of ") + lobby_.state.gameTitle);
        playerName_.SetEnabled(false);
        list_.Clear();
        list_.Unselect();
        players_.Clear();
        players_.Unselect();
        SetNetworkTimers(true);
    } else if (InSession(was) && !InSession(phase)) {
        // Every way out stops the network timers: a lobby that is browsing waits for nothing.
        SetNetworkTimers(false);
        flash_.Stop();
        playerName_.SetEnabled(true);
        list_.Clear();
        list_.Unselect();
        players_.Clear();
        players_.Unselect();
    }
}

void LobbyScreen::GameTitleChanged() {
    gameTitle_.SetText(lobby_.state.gameTitle);
}

void LobbyScreen::HostingBegun() {
    // The lock blinks from the start of hosting until Lock stops it, or until the session ends or
    // a start begins.
    flash_.Start();
}

void LobbyScreen::Tell(const std::string& message) {
    // Help lines are hidden before the modal box appears, and chat gets the focus back afterwards.
    HideAllHelpLines();
    helpTimer_.Stop();
    context_.dialogs.MessageBox(message, 0, *this);
    FocusChat();
}

void LobbyScreen::SessionEnded(SessionEnd how) {
    if (how == SessionEnd::Kicked) {
        // After a kick the buttons go dark and the lock shows its open pictures.
        PutOutButtons();
        ShowLockPictures(true);
    }
}

void LobbyScreen::GameStarting(const std::string& optionString, const NetGameInfoBytes& info) {
    // Polling stops before the launch, so no message is handled while the game starts.
    SetNetworkTimers(false);
    flash_.Stop();
    const LobbyState& s = lobby_.state;
    NetworkLaunch launch{
        .gameMode = kNetworkGameMode,
        .checkCode = context_.run.launchCodes[3],
        .pilotName = s.playerName,
        .dedicated = false,
        .nationality = s.nation,
        .plane = s.plane,
        .options = optionString};
    // The game-info bytes are copied into the launch record field as they are.
    std::copy(info.begin(), info.end(), launch.netGameInfo.begin());
    context_.screens.launcher().LaunchNetworkGame(launch);
}

}  // namespace altavex
