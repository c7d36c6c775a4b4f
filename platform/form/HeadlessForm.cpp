/*
 * Keeps a form as a plain list of component records and works out label sizes by arithmetic
 * instead of drawing. The Add calls append a record and return its index as the handle; the other
 * calls look the record up and ignore a handle that does not fit. Changes to a label's text, width
 * or wrapping measure it again at once, so GetBounds just reads the stored result. Click, RunIdle
 * and Run call the stored handlers directly on the caller's thread, and all three stop doing so
 * once the form is terminated.
 */
#include "platform/form/HeadlessForm.h"

#include <algorithm>

namespace platform {

// Records are never removed, so a handle stays valid for the life of the form. A component whose
// parent is not a panel is refused with -1 and leaves the list unchanged.
int HeadlessForm::Add(Kind kind, int parent, const FormBounds& bounds) {
    if (kind != Kind::PANEL && Find(parent, Kind::PANEL) == nullptr) return -1;
    Component component;
    component.kind = kind;
    component.parent = kind == Kind::PANEL ? -1 : parent;
    component.bounds = bounds;
    components_.push_back(std::move(component));
    return static_cast<int>(components_.size()) - 1;
}

HeadlessForm::Component* HeadlessForm::FindAny(int component) {
    if (component < 0 || component >= static_cast<int>(components_.size())) return nullptr;
    return &components_[static_cast<size_t>(component)];
}

const HeadlessForm::Component* HeadlessForm::FindAny(int component) const {
    if (component < 0 || component >= static_cast<int>(components_.size())) return nullptr;
    return &components_[static_cast<size_t>(component)];
}

HeadlessForm::Component* HeadlessForm::Find(int component, Kind kind) {
    Component* found = FindAny(component);
    return found != nullptr && found->kind == kind ? found : nullptr;
}

const HeadlessForm::Component* HeadlessForm::Find(int component, Kind kind) const {
    const Component* found = FindAny(component);
    return found != nullptr && found->kind == kind ? found : nullptr;
}

int HeadlessForm::AddPanel(const FormBounds& bounds) { return Add(Kind::PANEL, -1, bounds); }

int HeadlessForm::AddLabel(int panel, int left, int top, const FormFont& font) {
    const int label = Add(Kind::LABEL, panel, FormBounds{left, top, 0, 0});
    if (label >= 0) {
        components_[static_cast<size_t>(label)].font = font;
        // Measured while still empty, so a new label already has a height: with the form's font,
        // width 0 and height 13 + 3 = 16.
        MeasureLabel(components_[static_cast<size_t>(label)]);
    }
    return label;
}

int HeadlessForm::AddMemo(int panel, const FormBounds& bounds) { return Add(Kind::MEMO, panel, bounds); }

int HeadlessForm::AddButton(int panel, const FormBounds& bounds, Handler onClick) {
    const int button = Add(Kind::BUTTON, panel, bounds);
    if (button >= 0) components_[static_cast<size_t>(button)].onClick = std::move(onClick);
    return button;
}

int HeadlessForm::AddProgressBar(int panel, const FormBounds& bounds, int min, int max) {
    const int bar = Add(Kind::BAR, panel, bounds);
    if (bar >= 0) {
        Component& component = components_[static_cast<size_t>(bar)];
        component.min = min;
        // Keeps max from falling below min, which std::clamp in SetPosition requires.
        component.max = std::max(min, max);
        component.position = min;
    }
    return bar;
}

void HeadlessForm::MeasureLabel(Component& label) {
    const int size = label.font.pixelSize > 0 ? label.font.pixelSize : FORM_FONT_SIZE;
    const int lineHeight = size + size / 4;
    // Half a pixel is rounded up: 3 characters at size 13 give (39 + 1) / 2 = 20.
    const int textWidth = (static_cast<int>(label.text.size()) * size + 1) / 2;
    if (!label.wrap) {
        label.bounds.width = textWidth;
        label.bounds.height = lineHeight;
        return;
    }
    // A wrapWidth of 0 or less counts as not set, and the text then stays on one line.
    label.bounds.width = label.wrapWidth > 0 ? label.wrapWidth : textWidth;
    const int width = std::max(1, label.bounds.width);
    // Rounds up to whole lines: text 250 wide in a width of 100 takes (250 + 99) / 100 = 3. Empty
    // text still takes one line.
    const int lines = std::max(1, (textWidth + width - 1) / width);
    label.bounds.height = lines * lineHeight;
}

void HeadlessForm::SetVisible(int component, bool visible) {
    if (Component* found = FindAny(component)) found->visible = visible;
}

bool HeadlessForm::IsVisible(int component) const {
    const Component* found = FindAny(component);
    if (found == nullptr || !found->visible) return false;
    // A component with its own flag set is still not visible on a hidden panel. The recursion ends
    // at the panel, whose parent is -1.
    return found->parent < 0 || IsVisible(found->parent);
}

void HeadlessForm::SetLeft(int component, int left) {
    if (Component* found = FindAny(component)) found->bounds.left = left;
}

void HeadlessForm::SetTop(int component, int top) {
    if (Component* found = FindAny(component)) found->bounds.top = top;
}

void HeadlessForm::SetWidth(int component, int width) {
    Component* found = FindAny(component);
    if (found == nullptr) return;
    if (found->kind != Kind::LABEL) {
        found->bounds.width = width;
        return;
    }
    // Remembered even while word wrap is off, so a later SetWordWrap(true) wraps at this width.
    found->wrapWidth = width;
    MeasureLabel(*found);
}

FormBounds HeadlessForm::GetBounds(int component) const {
    const Component* found = FindAny(component);
    return found != nullptr ? found->bounds : FormBounds{};
}

void HeadlessForm::SetText(int component, std::string_view text) {
    Component* found = FindAny(component);
    if (found == nullptr || (found->kind != Kind::LABEL && found->kind != Kind::BUTTON)) return;
    found->text = text;
    if (found->kind == Kind::LABEL) MeasureLabel(*found);
}

std::string HeadlessForm::GetText(int component) const {
    const Component* found = FindAny(component);
    return found != nullptr ? found->text : std::string();
}

void HeadlessForm::SetWordWrap(int component, bool wrap) {
    if (Component* label = Find(component, Kind::LABEL)) {
        label->wrap = wrap;
        MeasureLabel(*label);
    }
}

bool HeadlessForm::IsWordWrap(int label) const {
    const Component* found = Find(label, Kind::LABEL);
    return found != nullptr && found->wrap;
}

void HeadlessForm::AddLine(int memo, std::string_view line) {
    if (Component* found = Find(memo, Kind::MEMO)) found->lines.emplace_back(line);
}

std::vector<std::string> HeadlessForm::GetLines(int memo) const {
    const Component* found = Find(memo, Kind::MEMO);
    return found != nullptr ? found->lines : std::vector<std::string>();
}

void HeadlessForm::SetPosition(int bar, int position) {
    if (Component* found = Find(bar, Kind::BAR)) found->position = std::clamp(position, found->min, found->max);
}

int HeadlessForm::GetPosition(int bar) const {
    const Component* found = Find(bar, Kind::BAR);
    return found != nullptr ? found->position : 0;
}

void HeadlessForm::SetFocus(int component) {
    // An unknown handle leaves the earlier focus in place.
    if (FindAny(component) != nullptr) focus_ = component;
}

void HeadlessForm::SetDefault(int button) {
    if (Find(button, Kind::BUTTON) != nullptr) default_ = button;
}

std::vector<std::string> HeadlessForm::GetPanelTexts(int panel) const {
    std::vector<std::string> texts;
    for (const Component& component : components_) {
        if (component.kind == Kind::LABEL && component.parent == panel && !component.text.empty()) {
            texts.push_back(component.text);
        }
    }
    return texts;
}

void HeadlessForm::Run() {
    // The work happens in the condition: each pass calls the handler once, and a true answer ends
    // the loop. Without a handler it returns at once.
    while (!terminated_ && idle_ && !idle_()) {
    }
}

bool HeadlessForm::Click(int button) {
    const Component* found = Find(button, Kind::BUTTON);
    // IsVisible also checks the panel, so a button on a hidden panel cannot be pressed.
    if (found == nullptr || !IsVisible(button) || !found->onClick || terminated_) return false;
    // The handler may add components, so it runs from a copy.
    const Handler handler = found->onClick;
    // found may dangle after this call, since adding components can move the records, so it is not
    // used again.
    handler();
    return true;
}

int HeadlessForm::RunIdle(int limit) {
    int calls = 0;
    while (calls < limit && !terminated_ && idle_) {
        // Counted before the answer is checked, so the call that answers done is included: a
        // handler done on its third call gives 3 for a limit of 10.
        ++calls;
        if (idle_()) break;
    }
    return calls;
}

}  // namespace platform
