#pragma once

#include <memory>

#include "platform/form/Form.h"

namespace platform::detail {

// The form as a GTK 3 window of 800 x 600 pixels: panels are framed boxes
// with their components placed at fixed positions, the background a drawn
// gradient. The window has no close box and ignores requests to close: it
// ends through its own buttons. Idle handlers run at idle priority, below
// input and redrawing, so the window stays responsive between calls.
class GtkForm : public Form {
public:
    // Opens the display; null when there is none.
    static std::unique_ptr<GtkForm> Create();
    ~GtkForm() override;

    int AddPanel(const FormBounds& bounds) override;
    int AddLabel(int panel, int left, int top, const FormFont& font) override;
    int AddMemo(int panel, const FormBounds& bounds) override;
    int AddButton(int panel, const FormBounds& bounds, Handler onClick) override;
    int AddProgressBar(int panel, const FormBounds& bounds, int min, int max) override;

    void SetCaption(std::string_view caption) override;
    void SetApplicationTitle(std::string_view title) override;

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

    void SetIdleHandler(IdleHandler handler) override;
    void Run() override;
    void Terminate() override;

private:
    struct Parts;
    explicit GtkForm(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts_;
};

}  // namespace platform::detail
