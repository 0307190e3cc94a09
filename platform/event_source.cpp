#include "platform/event_source.h"

#include "base/canvas_placement.h"
#include "platform/display.h"

#include <SDL.h>

#include <algorithm>

namespace altavex {

namespace {

MouseButton ToMouseButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return MouseButton::Left;
        case SDL_BUTTON_MIDDLE:
            return MouseButton::Middle;
        case SDL_BUTTON_RIGHT:
            return MouseButton::Right;
        default:
            return MouseButton::Other;
    }
}

// The one place where pointer positions go from the window to the canvas: moves, presses and
// releases alike, so hover, clicks and a captured press agree with what is drawn.
CanvasPoint OnCanvas(Uint32 windowId, int x, int y) {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    // The display maps as it draws, scaling and bars included.
    if (const Display* display = Display::Of(window)) return display->ToCanvas(x, y);
    int width = kCanvasWidth, height = kCanvasHeight;
    if (window) SDL_GetWindowSize(window, &width, &height);
    return WindowToCanvas(width, height, x, y);
}

// SDL's events that the widget layer understands; the rest are dropped here.
std::optional<InputEvent> Translate(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION: {
            const CanvasPoint at = OnCanvas(e.motion.windowID, e.motion.x, e.motion.y);
            return InputEvent::Move(at.x, at.y);
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const CanvasPoint at = OnCanvas(e.button.windowID, e.button.x, e.button.y);
            const MouseButton button = ToMouseButton(e.button.button);
            return e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Down(at.x, at.y, button)
                                                 : InputEvent::Up(at.x, at.y, button);
        }
        case SDL_KEYDOWN:
            // Alt+Enter belongs to the window, whatever the screen: no screen sees it.
            if ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT)) {
                return e.key.repeat ? std::nullopt : std::optional(InputEvent::Of(InputEvent::Kind::ToggleFullScreen));
            }
            return InputEvent::Key(e.key.keysym.sym);
        case SDL_TEXTINPUT:
            return InputEvent::Text(e.text.text);
        case SDL_QUIT:
            return InputEvent::Of(InputEvent::Kind::Terminate);
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) return InputEvent::Close();
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_RESTORED) {
                return InputEvent::Of(InputEvent::Kind::Expose);
            }
            return std::nullopt;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            return InputEvent::Of(InputEvent::Kind::Expose);
        default:
            return std::nullopt;
    }
}

}  // namespace

void EventSource::SetRawObserver(RawEventObserver observer) {
    observer_ = std::move(observer);
    if (observer_ || later_.empty()) return;
    const std::vector<SDL_Event> later = std::move(later_);
    later_.clear();
    PutBack(later);
}

bool EventSource::Offer(const SDL_Event& event) {
    if (!observer_) return true;
    switch (observer_(event)) {
        case RawEventUse::Pass:
            return true;
        case RawEventUse::Later:
            later_.push_back(event);
            return false;
        case RawEventUse::Taken:
            return false;
    }
    return false;
}

namespace {

// One event type of SDL's user range for the whole process, whatever the number of sources.
std::uint32_t WakeEventType() {
    static const std::uint32_t type = SDL_RegisterEvents(1);
    return type;
}

}  // namespace

SdlEventSource::SdlEventSource(const Clock& clock) : clock_(clock), wakeType_(WakeEventType()) {}

void SdlEventSource::Wake() {
    SDL_Event e{};
    e.type = wakeType_;
    // SDL's queue wakes its waiter under its own lock, so a wake-up pushed after the loop decided
    // to sleep still ends the sleep. Only a full queue refuses it, and a full queue is polled.
    SDL_PushEvent(&e);
}

std::optional<InputEvent> SdlEventSource::WaitEvent(std::optional<std::uint64_t> deadlineMs) {
    for (;;) {
        SDL_Event e;
        int got;
        if (deadlineMs) {
            const std::uint64_t now = clock_.NowMs();
            if (now >= *deadlineMs) return std::nullopt;
            const auto timeout = static_cast<int>(std::min<std::uint64_t>(*deadlineMs - now, 1u << 30));
            got = SDL_WaitEventTimeout(&e, timeout);
            if (!got) {
                if (clock_.NowMs() >= *deadlineMs) return std::nullopt;
                continue;  // woken early without an event: wait for the rest
            }
        } else {
            got = SDL_WaitEvent(&e);
            if (!got) return std::nullopt;
        }
        if (e.type == wakeType_) return std::nullopt;
        // The loop looks again at what the observer may have ended.
        if (!Offer(e)) return std::nullopt;
        if (auto event = Translate(e)) return event;
    }
}

std::optional<InputEvent> SdlEventSource::PollEvent() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The loop runs its posted tasks after every poll, so a wake-up taken here has done its work.
        if (e.type == wakeType_) continue;
        // The events after one the observer took wait for the loop to look again.
        if (!Offer(e)) return std::nullopt;
        if (auto event = Translate(e)) return event;
    }
    return std::nullopt;
}

void SdlEventSource::PutBack(const std::vector<SDL_Event>& events) {
    // SDL can only add to the end of its queue: take what is queued and add it again behind.
    std::vector<SDL_Event> queued(64);
    int taken;
    std::vector<SDL_Event> all(events);
    while ((taken = SDL_PeepEvents(queued.data(), static_cast<int>(queued.size()), SDL_GETEVENT, SDL_FIRSTEVENT,
                                   SDL_LASTEVENT)) > 0)
        all.insert(all.end(), queued.begin(), queued.begin() + taken);
    for (SDL_Event& event : all) SDL_PushEvent(&event);
}

ScriptedEventSource& ScriptedEventSource::Push(InputEvent event) {
    steps_.emplace_back(std::move(event));
    return *this;
}

ScriptedEventSource& ScriptedEventSource::PushSdl(const SDL_Event& event) {
    steps_.emplace_back(event);
    return *this;
}

void ScriptedEventSource::PutBack(const std::vector<SDL_Event>& events) {
    for (auto it = events.rbegin(); it != events.rend(); ++it) steps_.emplace_front(*it);
}

std::optional<InputEvent> ScriptedEventSource::FromSdl(const SDL_Event& event) {
    if (!Offer(event)) return std::nullopt;
    return Translate(event);
}

ScriptedEventSource& ScriptedEventSource::Advance(std::uint64_t ms) {
    steps_.emplace_back(ms);
    return *this;
}

ScriptedEventSource& ScriptedEventSource::Click(int x, int y, MouseButton button) {
    Push(InputEvent::Move(x, y));
    Push(InputEvent::Down(x, y, button));
    return Push(InputEvent::Up(x, y, button));
}

std::optional<InputEvent> ScriptedEventSource::WaitEvent(std::optional<std::uint64_t> deadlineMs) {
    if (woken_.exchange(false)) return std::nullopt;
    if (steps_.empty() && idle_) {
        // The handler may replace itself: call a copy.
        const auto handler = idle_;
        handler();
        if (woken_.exchange(false)) return std::nullopt;
    }
    if (steps_.empty()) throw ScriptExhausted();
    Step step = std::move(steps_.front());
    steps_.pop_front();
    if (auto* ms = std::get_if<std::uint64_t>(&step)) {
        // Advance no further than the next deadline, so that each timer tick is seen.
        std::uint64_t target = clock_.NowMs() + *ms;
        if (deadlineMs && *deadlineMs<target&& * deadlineMs> clock_.NowMs()) {
            steps_.emplace_front(target - *deadlineMs);
            target = *deadlineMs;
        }
        clock_.Advance(target - clock_.NowMs());
        return std::nullopt;
    }
    if (auto* sdl = std::get_if<SDL_Event>(&step)) return FromSdl(*sdl);
    if (Observed()) throw std::logic_error("the script gave an input event while SDL's events were observed");
    return std::get<InputEvent>(std::move(step));
}

std::optional<InputEvent> ScriptedEventSource::PollEvent() {
    if (steps_.empty() || std::holds_alternative<std::uint64_t>(steps_.front())) return std::nullopt;
    Step step = std::move(steps_.front());
    steps_.pop_front();
    if (auto* sdl = std::get_if<SDL_Event>(&step)) return FromSdl(*sdl);
    if (Observed()) throw std::logic_error("the script gave an input event while SDL's events were observed");
    return std::get<InputEvent>(std::move(step));
}

}  // namespace altavex
