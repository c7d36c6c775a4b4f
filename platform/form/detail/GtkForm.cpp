/*
 * Builds the installer's window from GTK widgets and keeps one Item per component, whose index is
 * the handle. Create sets up the window, and the Add calls make widgets that Place puts on the
 * form or a panel. Run shows the window and enters the GTK main loop, from which OnClicked and
 * OnIdle call the stored handlers. The idle source is dropped when the handler answers done and
 * armed again after a click. Terminate sets a flag that stops further handler calls and makes the
 * main loop return.
 */
#include "platform/form/detail/GtkForm.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <string>
#include <vector>

namespace platform {

std::unique_ptr<Form> CreateWindowForm() { return detail::GtkForm::Create(); }

}  // namespace platform

namespace platform::detail {
namespace {

constexpr int FORM_WIDTH = 800;
constexpr int FORM_HEIGHT = 600;

// The look of the window: a dark gradient behind light, framed panels.
constexpr const char* STYLE_SHEET =
    "window.qup-form { background-image: linear-gradient(to bottom, #2c3e50, #10161c); }\n"
    "frame.qup-panel { background-color: #ece8dc; border: 2px outset #fbf9f2; }\n"
    "frame.qup-panel label { color: #1c1c1c; }\n";

enum class Kind { PANEL, LABEL, MEMO, BUTTON, BAR };

// Answering TRUE stops GTK's default handling, which would destroy the window while parts_ still
// points to it.
gboolean IgnoreDeleteEvent(GtkWidget*, GdkEvent*, gpointer) { return TRUE; }

void ApplyFont(GtkWidget* label, const FormFont& font) {
    // Without attributes the label keeps the font of the GTK theme, and the bold flag is ignored
    // too.
    if (font.pixelSize <= 0) return;
    PangoAttrList* attributes = pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_family_new(font.family.c_str()));
    // An absolute size is in pixels rather than points, counted in Pango units: 16 pixels are
    // passed as 16 * 1024 = 16384.
    pango_attr_list_insert(attributes, pango_attr_size_new_absolute(font.pixelSize * PANGO_SCALE));
    if (font.bold) pango_attr_list_insert(attributes, pango_attr_weight_new(PANGO_WEIGHT_BOLD));
    gtk_label_set_attributes(GTK_LABEL(label), attributes);
    // The label holds its own reference to the list, so the one made here is released.
    pango_attr_list_unref(attributes);
}

}  // namespace

// The state behind the form. Its address is handed to GTK callbacks, so it must stay in place
// while the idle source or a button can still fire.
struct GtkForm::Parts {
    struct Item {
        Kind kind = Kind::PANEL;
        int parent = -1;
        // The widget placed on its parent's fixed container (the frame of a
        // panel, the scrolled window of a memo).
        GtkWidget* outer = nullptr;
        // The panel's layout container, the memo's text view, else outer.
        GtkWidget* inner = nullptr;
        // The bounds asked for, not measured ones. For a label the height stays 0 here and the
        // width is just what SetWidth stored; MeasureLabel works out the real size.
        FormBounds bounds;
        bool wrap = false;
        int min = 0;
        int max = 0;
        int position = 0;
        Handler onClick;
    };
    // What a click callback needs, packed behind the single pointer GTK passes on. It holds the
    // button's handle and not an Item pointer, because items moves its elements when it grows.
    struct ClickTarget {
        Parts* parts;
        int button;
    };

    GtkWidget* window = nullptr;
    GtkWidget* fixed = nullptr;
    std::vector<Item> items;
    // Held through pointers so that the addresses given to g_signal_connect survive growth of the
    // vector.
    std::vector<std::unique_ptr<ClickTarget>> clickTargets;
    IdleHandler idle;
    // The id of the attached idle source, 0 while there is none.
    guint idleSource = 0;
    bool running = false;
    bool terminated = false;

    Item* Find(int component) {
        if (component < 0 || component >= static_cast<int>(items.size())) return nullptr;
        return &items[static_cast<size_t>(component)];
    }
    const Item* Find(int component) const {
        if (component < 0 || component >= static_cast<int>(items.size())) return nullptr;
        return &items[static_cast<size_t>(component)];
    }
    Item* Find(int component, Kind kind) {
        Item* item = Find(component);
        return item != nullptr && item->kind == kind ? item : nullptr;
    }
    const Item* Find(int component, Kind kind) const {
        const Item* item = Find(component);
        return item != nullptr && item->kind == kind ? item : nullptr;
    }

    // Adds a component to its panel (a panel to the form); -1 when the panel
    // is unknown.
    int Place(Kind kind, int panel, const FormBounds& bounds, GtkWidget* outer, GtkWidget* inner) {
        if (kind != Kind::PANEL && Find(panel, Kind::PANEL) == nullptr) {
            // A new widget has a floating reference. Sinking it and then dropping it destroys the
            // widget, which no container has taken over.
            g_object_ref_sink(outer);
            g_object_unref(outer);
            return -1;
        }
        Item item;
        item.kind = kind;
        item.parent = kind == Kind::PANEL ? -1 : panel;
        item.bounds = bounds;
        item.outer = outer;
        item.inner = inner;
        // A label gets no size request, so it takes the size of its text.
        if (kind != Kind::LABEL) gtk_widget_set_size_request(outer, bounds.width, bounds.height);
        if (kind == Kind::PANEL) {
            gtk_fixed_put(GTK_FIXED(fixed), outer, bounds.left, bounds.top);
        } else {
            gtk_layout_put(GTK_LAYOUT(Find(panel)->inner), outer, bounds.left, bounds.top);
        }
        // Shows the inner widgets as well, such as a panel's layout or a memo's text view. Nothing
        // appears on the screen until Run shows the window.
        gtk_widget_show_all(outer);
        items.push_back(std::move(item));
        return static_cast<int>(items.size()) - 1;
    }

    // Moves a component on its panel (a panel on the form).
    void Move(const Item& item) {
        if (item.parent < 0) {
            gtk_fixed_move(GTK_FIXED(fixed), item.outer, item.bounds.left, item.bounds.top);
        } else {
            gtk_layout_move(GTK_LAYOUT(Find(item.parent)->inner), item.outer, item.bounds.left, item.bounds.top);
        }
    }

    // Asks for idle calls again, as the form does after every event.
    void ArmIdle() {
        // The test for 0 keeps a single source attached; a second would run the handler twice as
        // often and lose the first id.
        if (idleSource == 0 && idle && !terminated) idleSource = g_idle_add(OnIdle, this);
    }

    static gboolean OnIdle(gpointer data) {
        auto* parts = static_cast<Parts*>(data);
        if (parts->terminated || !parts->idle || parts->idle()) {
            // Returning G_SOURCE_REMOVE destroys the source, so its id is cleared as well. A stale
            // id would keep ArmIdle from ever attaching a new one.
            parts->idleSource = 0;
            return G_SOURCE_REMOVE;
        }
        return G_SOURCE_CONTINUE;
    }

    static void OnClicked(GtkButton*, gpointer data) {
        const auto* target = static_cast<const ClickTarget*>(data);
        Parts* parts = target->parts;
        const Item* button = parts->Find(target->button, Kind::BUTTON);
        if (button == nullptr || !button->onClick || parts->terminated) return;
        // Copied because the handler may add components, which can move the Item that button
        // points to.
        const Handler handler = button->onClick;
        handler();
        // A click may have given the idle handler new work. After a Terminate in the handler this
        // does nothing.
        parts->ArmIdle();
    }

    // A label's size: the natural size of its text, or with word wrap its
    // own width and the height its wrapped text needs there.
    FormBounds MeasureLabel(const Item& label) const {
        FormBounds bounds = label.bounds;
        int minimum = 0;
        int natural = 0;
        if (!label.wrap) {
            gtk_widget_get_preferred_width(label.outer, &minimum, &natural);
            bounds.width = natural;
        }
        // The height depends on the width chosen above: wrapping a label more narrowly gives more
        // lines and a greater height.
        gtk_widget_get_preferred_height_for_width(label.outer, bounds.width, &minimum, &natural);
        bounds.height = natural;
        return bounds;
    }
};

std::unique_ptr<GtkForm> GtkForm::Create() {
    // Unlike gtk_init, this reports a display that cannot be opened instead of ending the program,
    // so the caller gets null.
    if (!gtk_init_check(nullptr, nullptr)) return nullptr;
    auto parts = std::make_unique<Parts>();

    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, STYLE_SHEET, -1, nullptr);
    // The provider applies to the whole screen, so the style rules are limited by the qup-form and
    // qup-panel classes. The screen keeps its own reference, and the local one is dropped next.
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);

    parts->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_style_context_add_class(gtk_widget_get_style_context(parts->window), "qup-form");
    gtk_window_set_resizable(GTK_WINDOW(parts->window), FALSE);
    // Asks the window manager to leave out the close button. Since it may not comply, the delete
    // event is caught as well.
    gtk_window_set_deletable(GTK_WINDOW(parts->window), FALSE);
    g_signal_connect(parts->window, "delete-event", G_CALLBACK(IgnoreDeleteEvent), nullptr);
    parts->fixed = gtk_fixed_new();
    gtk_widget_set_size_request(parts->fixed, FORM_WIDTH, FORM_HEIGHT);
    // The window cannot be resized, so its size follows from the 800 by 600 request of this child.
    gtk_container_add(GTK_CONTAINER(parts->window), parts->fixed);
    gtk_widget_show(parts->fixed);
    return std::unique_ptr<GtkForm>(new GtkForm(std::move(parts)));
}

GtkForm::GtkForm(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

GtkForm::~GtkForm() {
    // Removed first, because the source holds a pointer to parts_, which is about to be freed.
    if (parts_->idleSource != 0) g_source_remove(parts_->idleSource);
    // Destroys the widgets inside the window too. The loop below lets GTK finish its waiting work
    // while parts_ still exists.
    gtk_widget_destroy(parts_->window);
    while (gtk_events_pending()) gtk_main_iteration();
}

int GtkForm::AddPanel(const FormBounds& bounds) {
    GtkWidget* frame = gtk_frame_new(nullptr);
    gtk_style_context_add_class(gtk_widget_get_style_context(frame), "qup-panel");
    // A layout's own size does not follow its children, so a panel keeps
    // its size whatever its labels ask for.
    GtkWidget* inner = gtk_layout_new(nullptr, nullptr);
    gtk_container_add(GTK_CONTAINER(frame), inner);
    return parts_->Place(Kind::PANEL, -1, bounds, frame, inner);
}

int GtkForm::AddLabel(int panel, int left, int top, const FormFont& font) {
    GtkWidget* label = gtk_label_new("");
    // Keeps the text in the top left corner when the label is given more room than the text fills.
    gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
    gtk_label_set_yalign(GTK_LABEL(label), 0.0f);
    // With word wrap on, the width set on the label decides where it breaks.
    gtk_label_set_max_width_chars(GTK_LABEL(label), 1);
    ApplyFont(label, font);
    return parts_->Place(Kind::LABEL, panel, FormBounds{left, top, 0, 0}, label, label);
}

int GtkForm::AddMemo(int panel, const FormBounds& bounds) {
    GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
    // There is no sideways scrolling, as the text view wraps at words; a vertical scroll bar
    // appears when the lines no longer fit.
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
    GtkWidget* text = gtk_text_view_new();
    gtk_text_view_set_editable(GTK_TEXT_VIEW(text), FALSE);
    gtk_text_view_set_cursor_visible(GTK_TEXT_VIEW(text), FALSE);
    gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(text), GTK_WRAP_WORD);
    gtk_container_add(GTK_CONTAINER(scroller), text);
    // The scroller is what gets placed, sized and hidden, while the text view inside receives the
    // lines and the focus.
    return parts_->Place(Kind::MEMO, panel, bounds, scroller, text);
}

int GtkForm::AddButton(int panel, const FormBounds& bounds, Handler onClick) {
    GtkWidget* button = gtk_button_new_with_label("");
    const int id = parts_->Place(Kind::BUTTON, panel, bounds, button, button);
    // Place has already destroyed the button when the panel is unknown, so it must not be touched
    // any more.
    if (id < 0) return -1;
    parts_->items[static_cast<size_t>(id)].onClick = std::move(onClick);
    // parts_ owns its object on the heap, so this raw pointer stays good until the form is
    // destroyed.
    parts_->clickTargets.push_back(std::make_unique<Parts::ClickTarget>(Parts::ClickTarget{parts_.get(), id}));
    g_signal_connect(button, "clicked", G_CALLBACK(Parts::OnClicked), parts_->clickTargets.back().get());
    return id;
}

int GtkForm::AddProgressBar(int panel, const FormBounds& bounds, int min, int max) {
    GtkWidget* bar = gtk_progress_bar_new();
    const int id = parts_->Place(Kind::BAR, panel, bounds, bar, bar);
    if (id < 0) return -1;
    Parts::Item& item = parts_->items[static_cast<size_t>(id)];
    item.min = min;
    // Keeps the range valid for std::clamp: a min of 10 with a max of 5 becomes 10 to 10.
    item.max = std::max(min, max);
    item.position = min;
    return id;
}

void GtkForm::SetCaption(std::string_view caption) {
    gtk_window_set_title(GTK_WINDOW(parts_->window), std::string(caption).c_str());
}

void GtkForm::SetApplicationTitle(std::string_view title) { g_set_application_name(std::string(title).c_str()); }

void GtkForm::SetVisible(int component, bool visible) {
    if (Parts::Item* item = parts_->Find(component)) gtk_widget_set_visible(item->outer, visible);
}

bool GtkForm::IsVisible(int component) const {
    const Parts::Item* item = parts_->Find(component);
    // GTK reports the widget's own flag here, so the panel is asked separately. The window itself
    // is not considered: before Run a new component already counts as visible.
    if (item == nullptr || !gtk_widget_get_visible(item->outer)) return false;
    return item->parent < 0 || IsVisible(item->parent);
}

void GtkForm::SetLeft(int component, int left) {
    Parts::Item* item = parts_->Find(component);
    if (item == nullptr) return;
    // Stored before Move, which reads both coordinates from the item; the other one keeps its last
    // value.
    item->bounds.left = left;
    parts_->Move(*item);
}

void GtkForm::SetTop(int component, int top) {
    Parts::Item* item = parts_->Find(component);
    if (item == nullptr) return;
    item->bounds.top = top;
    parts_->Move(*item);
}

void GtkForm::SetWidth(int component, int width) {
    Parts::Item* item = parts_->Find(component);
    if (item == nullptr) return;
    // A label without word wrap just remembers the width, and SetWordWrap applies it when wrapping
    // is turned on.
    item->bounds.width = width;
    if (item->kind != Kind::LABEL || item->wrap) gtk_widget_set_size_request(item->outer, width, -1);
}

FormBounds GtkForm::GetBounds(int component) const {
    const Parts::Item* item = parts_->Find(component);
    if (item == nullptr) return FormBounds{};
    // Labels are measured at each call, as their size changes with text and wrapping.
    return item->kind == Kind::LABEL ? parts_->MeasureLabel(*item) : item->bounds;
}

void GtkForm::SetText(int component, std::string_view text) {
    Parts::Item* item = parts_->Find(component);
    if (item == nullptr) return;
    // GTK needs a terminated string, which a string_view does not promise.
    const std::string copy(text);
    if (item->kind == Kind::LABEL) gtk_label_set_text(GTK_LABEL(item->outer), copy.c_str());
    if (item->kind == Kind::BUTTON) gtk_button_set_label(GTK_BUTTON(item->outer), copy.c_str());
}

std::string GtkForm::GetText(int component) const {
    const Parts::Item* item = parts_->Find(component);
    if (item == nullptr) return std::string();
    if (item->kind == Kind::LABEL) return gtk_label_get_text(GTK_LABEL(item->outer));
    if (item->kind == Kind::BUTTON) return gtk_button_get_label(GTK_BUTTON(item->outer));
    return std::string();
}

void GtkForm::SetWordWrap(int component, bool wrap) {
    Parts::Item* item = parts_->Find(component, Kind::LABEL);
    if (item == nullptr) return;
    item->wrap = wrap;
    gtk_label_set_line_wrap(GTK_LABEL(item->outer), wrap);
    // Wrapping on requests the stored width, so SetWidth(300) followed by SetWordWrap(true) wraps
    // at 300. Wrapping off clears the request with -1, and the label goes back to the width of its
    // text.
    gtk_widget_set_size_request(item->outer, wrap ? item->bounds.width : -1, -1);
}

void GtkForm::AddLine(int memo, std::string_view line) {
    Parts::Item* item = parts_->Find(memo, Kind::MEMO);
    if (item == nullptr) return;
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(item->inner));
    GtkTextIter end;
    gtk_text_buffer_get_end_iter(buffer, &end);
    std::string text;
    // The newline goes in front of the added line, not behind it: adding "a" and then "b" leaves
    // no newline after "b".
    if (gtk_text_buffer_get_char_count(buffer) > 0) text = "\n";
    text += line;
    gtk_text_buffer_insert(buffer, &end, text.c_str(), static_cast<gint>(text.size()));
}

void GtkForm::SetPosition(int bar, int position) {
    Parts::Item* item = parts_->Find(bar, Kind::BAR);
    if (item == nullptr) return;
    item->position = std::clamp(position, item->min, item->max);
    const int range = item->max - item->min;
    // GTK takes a share from 0 to 1: position 70 in a range of 20 to 220 gives 50 / 200 = 0.25. An
    // empty range shows 0 and avoids dividing by zero.
    const double fraction = range > 0 ? static_cast<double>(item->position - item->min) / range : 0.0;
    gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(item->outer), fraction);
}

int GtkForm::GetPosition(int bar) const {
    const Parts::Item* item = parts_->Find(bar, Kind::BAR);
    return item != nullptr ? item->position : 0;
}

void GtkForm::SetFocus(int component) {
    // For a memo the inner widget is the text view, so the focus goes there and not to the
    // scroller around it.
    if (Parts::Item* item = parts_->Find(component)) gtk_widget_grab_focus(item->inner);
}

void GtkForm::SetDefault(int button) {
    Parts::Item* item = parts_->Find(button, Kind::BUTTON);
    if (item == nullptr) return;
    // GTK requires this flag on a widget before it can become the window's default.
    gtk_widget_set_can_default(item->outer, TRUE);
    gtk_window_set_default(GTK_WINDOW(parts_->window), item->outer);
}

void GtkForm::SetIdleHandler(IdleHandler handler) {
    parts_->idle = std::move(handler);
    // Before Run there is no need to arm, since Run does it itself. An empty handler is not armed,
    // and a source still attached removes itself at its next call.
    if (parts_->running) parts_->ArmIdle();
}

void GtkForm::Run() {
    // A Terminate that came before Run leaves the window unshown.
    if (parts_->terminated) return;
    gtk_widget_show(parts_->window);
    // Set before the loop starts, so a handler called from it can end it through Terminate.
    parts_->running = true;
    parts_->ArmIdle();
    // Blocks here, calling handlers, until Terminate quits the loop.
    gtk_main();
    parts_->running = false;
}

void GtkForm::Terminate() {
    parts_->terminated = true;
    // gtk_main_quit needs a running main loop. Without one the flag alone is enough, because Run
    // checks it first.
    if (parts_->running) gtk_main_quit();
}

}  // namespace platform::detail
