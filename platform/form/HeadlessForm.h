#pragma once

#include <string>
#include <vector>

#include "platform/form/Form.h"

namespace platform {

// A form without a window: it keeps every component's state in memory, so
// the installer runs in tests and in its command-line mode exactly as it
// does on the desktop. Nothing arrives by itself: the caller presses buttons
// with Click and lets idle time pass with RunIdle or Run.
//
// Text is measured at half the font's pixel size per character (the form's
// own font counts as 13 pixels), and a line is the font's pixel size plus a
// quarter high, so label sizes are exact and the same everywhere.
class HeadlessForm : public Form {
public:
    static constexpr int FORM_FONT_SIZE = 13;

    int AddPanel(const FormBounds& bounds) override;
    int AddLabel(int panel, int left, int top, const FormFont& font) override;
    int AddMemo(int panel, const FormBounds& bounds) override;
    int AddButton(int panel, const FormBounds& bounds, Handler onClick) override;
    int AddProgressBar(int panel, const FormBounds& bounds, int min, int max) override;

    void SetCaption(std::string_view caption) override { caption_ = caption; }
    void SetApplicationTitle(std::string_view title) override { applicationTitle_ = title; }

    void SetVisible(int component, bool visible) override;
    bool IsVisible(int component) const override;
    void SetLeft(int component, int left) override;
    void SetTop(int component, int top) override;
    void SetWidth(int component, int width) override;
    FormBounds GetBounds(int component) const override;

    void SetText(int component, std::string_view text) override;
    std::string GetText(int component) const override;
    void SetWordWrap(int component, bool wrap) override;
    void AddLine(int memo, std::string_view line) override;
    void SetPosition(int bar, int position) override;
    int GetPosition(int bar) const override;
    void SetFocus(int component) override;
    void SetDefault(int button) override;

    void SetIdleHandler(IdleHandler handler) override { idle_ = std::move(handler); }
    // Runs idle calls until the handler answers done or Terminate is called.
    void Run() override;
    void Terminate() override { terminated_ = true; }

    // Presses a button as the user would: only while it is shown. True when
    // its handler ran.
    bool Click(int button);
    // Runs at most limit idle calls, stopping when the handler answers done
    // or Terminate is called; returns the number of calls made.
    int RunIdle(int limit);

    bool IsTerminated() const { return terminated_; }
    const std::string& GetCaption() const { return caption_; }
    const std::string& GetApplicationTitle() const { return applicationTitle_; }
    bool IsWordWrap(int label) const;
    std::vector<std::string> GetLines(int memo) const;
    int GetFocus() const { return focus_; }
    int GetDefault() const { return default_; }
    // The texts of every label of the panel, in the order they were added,
    // with empty texts left out.
    std::vector<std::string> GetPanelTexts(int panel) const;

private:
    enum class Kind { PANEL, LABEL, MEMO, BUTTON, BAR };
    struct Component {
        Kind kind = Kind::PANEL;
        int parent = -1;
        FormBounds bounds;
        bool visible = true;
        std::string text;
        FormFont font;
        bool wrap = false;
        // The width a label's text wraps at once word wrap is on.
        int wrapWidth = 0;
        std::vector<std::string> lines;
        int min = 0;
        int max = 0;
        int position = 0;
        Handler onClick;
    };

    int Add(Kind kind, int parent, const FormBounds& bounds);
    Component* Find(int component, Kind kind);
    const Component* Find(int component, Kind kind) const;
    Component* FindAny(int component);
    const Component* FindAny(int component) const;
    // Sizes an auto-sized label to its text, or a wrapped one to its lines.
    static void MeasureLabel(Component& label);

    std::vector<Component> components_;
    std::string caption_;
    std::string applicationTitle_;
    IdleHandler idle_;
    bool terminated_ = false;
    int focus_ = -1;
    int default_ = -1;
};

}  // namespace platform
