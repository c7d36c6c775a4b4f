#include "core/cKeyMap.h"

#include <string>

#include "core/DebugLog.h"
#include "core/cFileHandle.h"

namespace {

constexpr const char* KEYMAP_FILE = "keymap.txt";

constexpr const char* COMMAND_NAMES[KEYCOMMAND_COUNT] = {
    "NONE",          "GROUP",          "NEXT_CHAR",     "PREV_CHAR",         "DIALOG_CONTINUE",
    "POPUP_MENU",    "INVENTORY_MENU", "SKILLS_MENU",   "ARCANE_MENU",       "DIVINE_MENU",
    "COMBAT_MENU",   "DETAIL_SCREEN",  "CUSTOM1",       "CUSTOM2",           "CUSTOM3",
    "CUSTOM4",       "CUSTOM5",        "CUSTOM6",       "CUSTOM7",           "CUSTOM8",
    "CUSTOM9",       "CUSTOM10",       "ABORT",         "PC1",               "PC2",
    "PC3",           "PC4",            "PC5",           "PC6",               "TOGGLE_INDICATORS",
    "TOGGLE_RUN_MODE", "TOGGLE_MOVE_AND_ACT", "TOGGLE_SHOW_ROLLS", "SHOW_HELP",
};

struct NamedKey {
    int scanCode;
    const char* name;
};

constexpr NamedKey KEY_NAMES[] = {
    {0, "NONE"},         {1, "ESCAPE"},       {2, "1"},            {3, "2"},           {4, "3"},
    {5, "4"},            {6, "5"},            {7, "6"},            {8, "7"},           {9, "8"},
    {10, "9"},           {11, "0"},           {12, "MINUS"},       {13, "EQUALS"},     {14, "BACK"},
    {15, "TAB"},         {16, "Q"},           {17, "W"},           {18, "E"},          {19, "R"},
    {20, "T"},           {21, "Y"},           {22, "U"},           {23, "I"},          {24, "O"},
    {25, "P"},           {26, "LBRACKET"},    {27, "RBRACKET"},    {28, "RETURN"},     {29, "LCONTROL"},
    {30, "A"},           {31, "S"},           {32, "D"},           {33, "F"},          {34, "G"},
    {35, "H"},           {36, "J"},           {37, "K"},           {38, "L"},          {39, "SEMICOLON"},
    {40, "APOSTROPHE"},  {41, "GRAVE"},       {42, "LSHIFT"},      {43, "BACKSLASH"},  {44, "Z"},
    {45, "X"},           {46, "C"},           {47, "V"},           {48, "B"},          {49, "N"},
    {50, "M"},           {51, "COMMA"},       {52, "PERIOD"},      {53, "SLASH"},      {54, "RSHIFT"},
    {55, "MULTIPLY"},    {56, "LMENU"},       {57, "SPACE"},       {58, "CAPITAL"},    {59, "F1"},
    {60, "F2"},          {61, "F3"},          {62, "F4"},          {63, "F5"},         {64, "F6"},
    {65, "F7"},          {66, "F8"},          {67, "F9"},          {68, "F10"},        {69, "NUMLOCK"},
    {70, "SCROLL"},      {71, "NUMPAD7"},     {72, "NUMPAD8"},     {73, "NUMPAD9"},    {74, "SUBTRACT"},
    {75, "NUMPAD4"},     {76, "NUMPAD5"},     {77, "NUMPAD6"},     {78, "ADD"},        {79, "NUMPAD1"},
    {80, "NUMPAD2"},     {81, "NUMPAD3"},     {82, "NUMPAD0"},     {83, "DECIMAL"},    {87, "F11"},
    {88, "F12"},         {100, "F13"},        {101, "F14"},        {102, "F15"},       {112, "KANA"},
    {121, "CONVERT"},    {123, "NOCONVERT"},  {125, "YEN"},        {141, "NUMPADEQUALS"}, {144, "CIRCUMFLEX"},
    {145, "AT"},         {146, "COLON"},      {147, "UNDERLINE"},  {148, "KANJI"},     {149, "STOP"},
    {150, "AX"},         {151, "UNLABLED"},   {156, "NUMPADENTER"}, {157, "RCONTROL"}, {179, "NUMPADCOMMA"},
    {181, "DIVIDE"},     {183, "SYSRQ"},      {184, "RMENU"},      {199, "HOME"},      {200, "UP"},
    {201, "PRIOR"},      {203, "LEFT"},       {205, "RIGHT"},      {207, "END"},       {208, "DOWN"},
    {209, "NEXT"},       {210, "INSERT"},     {211, "DELETE"},     {219, "LWIN"},      {220, "RWIN"},
    {221, "APPS"},
};

// The name of every scan code 0 .. 221, "" for codes without a key.
const std::array<const char*, cKeyMap::KEY_NAME_COUNT>& KeyNameTable() {
    static const std::array<const char*, cKeyMap::KEY_NAME_COUNT> table = [] {
        std::array<const char*, cKeyMap::KEY_NAME_COUNT> built;
        built.fill("");
        for (const NamedKey& key : KEY_NAMES) built[static_cast<size_t>(key.scanCode)] = key.name;
        return built;
    }();
    return table;
}

}  // namespace

bool cKeyMap::Load() {
    entries_.fill(KEYCOMMAND_NONE);
    cFileHandle* file = OpenGameFile(KEYMAP_FILE, true, true);
    if (file == nullptr) {
        DebugLog("Could not open keymap definition file.\n");
        return false;
    }
    const uint32_t size = GetFileSizeByName(KEYMAP_FILE);
    if (size == 0) {
        DebugLog("Invalid keymap definition file (size <= 0).\n");
        CloseGameFile(file);
        return false;
    }
    std::string text(size, '\0');
    const int read = file->Read(text.data(), 1, size);
    CloseGameFile(file);
    text.resize(read > 0 ? static_cast<size_t>(read) : 0);
    LoadFromText(text);
    return true;
}

void cKeyMap::LoadFromText(std::string_view text) {
    entries_.fill(KEYCOMMAND_NONE);
    size_t position = 0;
    while (position < text.size()) {
        const size_t tab = text.find('\t', position);
        if (tab == std::string_view::npos) break;
        const size_t lineFeed = text.find('\n', position);
        // A line without a tab before its line feed ends the bindings, as
        // does a last line without a line feed.
        if (lineFeed == std::string_view::npos || lineFeed < tab) break;
        const std::string_view key = text.substr(position, tab - position);
        std::string_view command = text.substr(tab + 1, lineFeed - tab - 1);
        // A CR LF line end leaves its carriage return on the command name;
        // an LF-only line keeps its whole name.
        if (!command.empty() && command.back() == '\r') command.remove_suffix(1);
        const int scanCode = FindKey(key);
        const int commandNumber = FindCommand(command);
        if (scanCode != 0 && commandNumber != 0) entries_[static_cast<size_t>(scanCode)] = commandNumber;
        position = lineFeed + 1;
    }
}

int32_t cKeyMap::GetCommand(int scanCode) const {
    if (scanCode < 0 || scanCode >= ENTRY_COUNT) return KEYCOMMAND_NONE;
    return entries_[static_cast<size_t>(scanCode)];
}

int cKeyMap::FindKey(std::string_view name) {
    const auto& names = KeyNameTable();
    for (int code = 0; code < KEY_NAME_COUNT; ++code) {
        if (name == names[static_cast<size_t>(code)]) return code;
    }
    return 0;
}

int cKeyMap::FindCommand(std::string_view name) {
    for (int command = 0; command < KEYCOMMAND_COUNT; ++command) {
        if (name == COMMAND_NAMES[command]) return command;
    }
    return 0;
}

const char* cKeyMap::GetKeyName(int scanCode) {
    if (scanCode < 0 || scanCode >= KEY_NAME_COUNT) return "";
    return KeyNameTable()[static_cast<size_t>(scanCode)];
}

const char* cKeyMap::GetCommandName(int command) {
    if (command < 0 || command >= KEYCOMMAND_COUNT) return "";
    return COMMAND_NAMES[command];
}
