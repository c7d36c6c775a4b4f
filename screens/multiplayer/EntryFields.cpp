/*
 * Keeps several edit boxes working from the input manager's one typed text. EditFocusedField,
 * called once a frame, cleans that text and copies it to the focused box, so a change of focus, by
 * tab or by click, must load the new box's text into the input manager or the old text would land
 * there. The address test and the small line file that remembers entries stand apart from the
 * widgets.
 */
#include "screens/multiplayer/EntryFields.h"

#include "core/GameMessageCode.h"
#include "core/cInputManager.h"
#include "platform/fs/File.h"
#include "platform/fs/FileSystem.h"
#include "screens/frontend/ScreenWidgets.h"
#include "ui/cInterfaceEditBox.h"
#include "ui/cInterfaceManager.h"

namespace {

constexpr int32_t FIELD_WIDTH = 300;
constexpr int32_t FIELD_HEIGHT = 18;
constexpr int32_t FIELD_STATE = 3;
constexpr uint32_t FIELD_COLOUR = 0x4208;
constexpr int32_t LABEL_RED = 121;
constexpr int32_t LABEL_GREEN = 215;
constexpr int32_t LABEL_BLUE = 185;

bool BeginsBadly(const std::string& text) {
    return text.empty() || text.front() == ' ' || text.front() == '\n' || text.front() == '\t';
}

}  // namespace

int32_t AddEntryLabel(int32_t text, int32_t x, int32_t y) {
    return AddColouredText(ScreenText(text).c_str(), x, y, 0, 400, 400, 0, LABEL_RED, LABEL_GREEN, LABEL_BLUE);
}

int32_t AddEntryField(int32_t x, int32_t y, int32_t ownerType, int32_t ownerId, bool masked) {
    cInterfaceManager* interface = ScreenInterface();
    if (interface == nullptr) return -1;
    const int32_t id = interface->AddEditBox(FIELD_STATE, FIELD_WIDTH, FIELD_HEIGHT, 0, 0, FIELD_WIDTH, FIELD_HEIGHT,
                                             0, x, y, 0, 0, 800, 600, FIELD_COLOUR);
    ShowNewWidget(id);
    if (cInterfaceEditBox* box = EntryField(id)) {
        box->SetOwner(ownerId, ownerType);
        box->SetMessageCode(GAMEMESSAGE_EDIT_CLICKED);
        box->SetSingleLine(true);
        box->SetMasked(masked);
        box->SetText("");
    }
    return id;
}

cInterfaceEditBox* EntryField(int32_t id) {
    cInterfaceManager* interface = ScreenInterface();
    return interface != nullptr ? dynamic_cast<cInterfaceEditBox*>(interface->GetObject(id)) : nullptr;
}

std::string FieldText(int32_t id) {
    const cInterfaceEditBox* box = EntryField(id);
    const char* text = box != nullptr ? box->GetText() : nullptr;
    return text != nullptr ? text : "";
}

// The view need not end in a zero byte, hence the string made for c_str. For the focused box the
// next EditFocusedField overwrites this unless the input text is set as well.
void SetFieldText(int32_t id, std::string_view text) {
    if (cInterfaceEditBox* box = EntryField(id)) box->SetText(std::string(text).c_str());
}

void SetFieldFocus(int32_t id, bool focus) {
    if (cInterfaceEditBox* box = EntryField(id)) box->SetFocus(focus);
}

void SetFieldVisible(int32_t id, bool visible) {
    if (cInterfaceManager* interface = ScreenInterface()) interface->ShowObject(id, visible);
}

int32_t EditFocusedField(int32_t focused, const std::vector<int32_t>& cycle) {
    cInputManager& input = GetInputManager();
    std::string typed = input.GetText();
    if (typed.find('\t') != std::string::npos && !cycle.empty()) {
        size_t next = 0;
        for (size_t i = 0; i < cycle.size(); ++i) {
            // With the cycle 7, 8, 9 and the focus on 9, (2 + 1) % 3 gives 0 and so field 7. A
            // focus outside the cycle goes to the first field.
            if (cycle[i] == focused) next = (i + 1) % cycle.size();
        }
        SetFieldFocus(focused, false);
        focused = cycle[next];
        SetFieldFocus(focused, true);
        // The text with the tab in it is dropped; the field left behind keeps what it last held.
        typed = FieldText(focused);
    }
    if (typed.size() > static_cast<size_t>(MAX_ENTRY_LENGTH)) typed.resize(static_cast<size_t>(MAX_ENTRY_LENGTH));
    if (BeginsBadly(typed)) typed.clear();
    // Written back so that what was cut or cleared does not return with the next frame's text.
    input.SetText(typed);
    SetFieldText(focused, typed);
    return focused;
}

int32_t FocusClickedField(int32_t focused, int32_t clicked) {
    if (EntryField(clicked) == nullptr) return focused;
    SetFieldFocus(focused, false);
    GetInputManager().SetText(FieldText(clicked));
    SetFieldFocus(clicked, true);
    return clicked;
}

// At most three digits keep value under 1000. 256 fails at 25 * 10 + 6, "1..2.3" at the second
// point for want of digits, and "1.2.3." at the end, where digits is 0 again.
bool IsDottedAddress(std::string_view text) {
    int32_t points = 0;
    int32_t digits = 0;
    int32_t value = 0;
    for (const char c : text) {
        if (c == '.') {
            if (digits == 0) return false;
            ++points;
            digits = 0;
            value = 0;
            continue;
        }
        if (c < '0' || c > '9') return false;
        if (++digits > 3) return false;
        value = value * 10 + (c - '0');
        if (value > 255) return false;
    }
    return points == 3 && digits > 0;
}

std::vector<std::string> ReadEntryFile(std::string_view path, size_t count) {
    std::string contents;
    if (!platform::ReadWholeFile(path, contents)) return {};
    return ReadEntryLines(contents, count);
}

// Gives fewer lines than count when the text runs out; a final newline adds no empty line.
std::vector<std::string> ReadEntryLines(std::string_view contents, size_t count) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (lines.size() < count && start < contents.size()) {
        size_t end = contents.find('\n', start);
        const bool last = end == std::string::npos;
        if (last) end = contents.size();
        std::string line(contents.substr(start, end - start));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > static_cast<size_t>(MAX_ENTRY_LENGTH)) line.resize(static_cast<size_t>(MAX_ENTRY_LENGTH));
        lines.push_back(line);
        if (last) break;
        start = end + 1;
    }
    return lines;
}

bool WriteEntryFile(std::string_view path, const std::vector<std::string>& lines) {
    const std::string full(path);
    const size_t slash = full.rfind('/');
    if (slash != std::string::npos && slash > 0) {
        const std::string folder = full.substr(0, slash);
        size_t from = 0;
        // Makes the folders from the top down, as each needs its parent. For
        // "./data/rand/client.dat" the parts are ".", which is skipped, "./data" and
        // "./data/rand". A folder that cannot be made shows only in the result of the write.
        while (from != std::string::npos) {
            from = folder.find('/', from + 1);
            const std::string part = folder.substr(0, from);
            if (part != "." && !platform::IsDirectory(part)) platform::MakeDirectory(part);
        }
    }
    std::string contents;
    // Each line ends in a newline, so an empty last line is still there when ReadEntryLines reads
    // the file.
    for (const std::string& line : lines) contents += line + "\n";
    return platform::WriteWholeFile(full, contents);
}
