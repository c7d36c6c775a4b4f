#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// The font of a label: a family name, a size in pixels and a weight. A size
// of 0 means the form's own font (family and size are then ignored).
struct FormFont {
    std::string family;
    int pixelSize = 0;
    bool bold = false;
};

// Position and size of a component in pixels, relative to its parent.
struct FormBounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The patch installer's window: one fixed-size form whose components are
// placed in pixels. Panels lie on the form; labels, memos, buttons and
// progress bars lie on a panel. Every component is named by the int handle
// its Add call returns; a call given a handle that names no component of the
// right kind does nothing (queries answer 0, false or empty).
//
// The form runs one thread. Button handlers and the idle handler are called
// from Run (or, on the headless form, from the test's own calls).
class Form {
public:
    using Handler = std::function<void()>;
    // Answers true ("done") when it has nothing more to do until the next
    // event; false to be called again as soon as the events waiting have
    // been handled.
    using IdleHandler = std::function<bool()>;

    virtual ~Form() = default;

    // Components. A new panel is visible; other components show whenever
    // their panel does.
    virtual int AddPanel(const FormBounds& bounds) = 0;
    // A label sizes itself to its text unless word wrap is on.
    virtual int AddLabel(int panel, int left, int top, const FormFont& font) = 0;
    // A read-only, borderless text box of lines.
    virtual int AddMemo(int panel, const FormBounds& bounds) = 0;
    virtual int AddButton(int panel, const FormBounds& bounds, Handler onClick) = 0;
    // A bar showing a position between min and max.
    virtual int AddProgressBar(int panel, const FormBounds& bounds, int min, int max) = 0;

    // The window's caption and the application's title (task bar).
    virtual void SetCaption(std::string_view caption) = 0;
    virtual void SetApplicationTitle(std::string_view title) = 0;

    virtual void SetVisible(int component, bool visible) = 0;
    virtual bool IsVisible(int component) const = 0;
    virtual void SetLeft(int component, int left) = 0;
    virtual void SetTop(int component, int top) = 0;
    // Sets the width; for a label, the width its text wraps at while word
    // wrap is on (with word wrap off it keeps the width of its text).
    virtual void SetWidth(int component, int width) = 0;
    // Current bounds; an auto-sized label reports the size of its text.
    virtual FormBounds GetBounds(int component) const = 0;

    // Text of a label or caption of a button.
    virtual void SetText(int component, std::string_view text) = 0;
    virtual std::string GetText(int component) const = 0;
    // Word wrap of a label: off, the label takes the width of its text; on,
    // it keeps its width and breaks the text into lines.
    virtual void SetWordWrap(int component, bool wrap) = 0;
    // Appends one line to a memo.
    virtual void AddLine(int memo, std::string_view line) = 0;
    // Moves a progress bar to the position, clamped to its range.
    virtual void SetPosition(int bar, int position) = 0;
    virtual int GetPosition(int bar) const = 0;
    // Keyboard focus, and the button that Enter presses.
    virtual void SetFocus(int component) = 0;
    virtual void SetDefault(int button) = 0;

    // The idle handler (empty: none).
    virtual void SetIdleHandler(IdleHandler handler) = 0;
    // Shows the window and handles its events until Terminate; whenever no
    // event waits, the idle handler runs, over and over while it answers not
    // done. Returns at once after Terminate.
    virtual void Run() = 0;
    // Ends Run after the current event.
    virtual void Terminate() = 0;
};

// The window on the desktop (GTK 3). Null when no display can be opened.
std::unique_ptr<Form> CreateWindowForm();

}  // namespace platform
