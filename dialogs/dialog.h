// What the three dialogs share: a framed window centred on the 640 x 480 screen, shown modally
// over its owner until one of its buttons closes it; picture buttons with a normal and a
// highlighted picture, the highlight sound when the mouse enters a button and the click played to
// its end before the dialog closes; a lamp blinked by a 150 ms timer while the dialog is up.
#pragma once

#include "platform/event_loop.h"
#include "platform/widget.h"
#include "ui/lamp_blinker.h"
#include "ui/ui_context.h"

#include <memory>
#include <vector>

namespace altavex {

class Dialog : public TopWindow {
public:
    ~Dialog() override;
    bool IsOpen() const { return open_; }

protected:
    Dialog(UiContext& ui, int width, int height, const char* backdropArt, Rect bulbRect, const char* bulbArt);

    // A picture button; `store` holds its normal and highlighted pictures.
    struct DialogButton {
        std::unique_ptr<Picture> picture;
        Image normal, highlighted;
        bool highlightFlag = false;
    };
    DialogButton& AddButton(Rect rect, const char* normalArt, const char* highlightedArt);

    // Every flagged button back to its normal picture, every flag cleared.
    void ResetButtons();
    // The highlight rule of the message box and the requester: other flagged buttons go back to
    // normal; this one lights, with its sound, unless it already shows its highlighted picture.
    void HighlightButton(int i);
    // Plays the click to its end, then closes the dialog so that the waiting call returns.
    void ClickAndClose();
    void Close() { open_ = false; }
    // Shows the dialog modally over `owner` and waits until it is closed.
    void ShowModal(Widget& owner);
    void PlaySound(std::string_view name, PlayMode mode) { ui_.sounds.Play(name, mode); }

    UiContext& ui_;
    Picture backdrop_;
    Picture bulb_;
    std::vector<DialogButton> butt_;
    LampBlinker bulbTimer_;

private:
    bool open_ = false;
};

}  // namespace altavex
