/*
 * Translates between keyboard scan codes and their text names in both directions. A sparse list of
 * code and name pairs is spread once into an array indexed by scan code, and both lookups read
 * that array: code to name is a bounds check and an index, name to code is a scan upward from 0.
 * The array is built by the first lookup that needs it and does not change afterwards, so returned
 * names stay valid for the whole run.
 */
#include "platform/input/KeyNames.h"

#include <array>
#include <cstddef>

namespace platform {
namespace {

struct NamedKey {
    int scanCode;
    const char* name;
};

// The filling loop stores by code without checking it, so each code must lie in 0 ..
// SCAN_CODE_LAST; the order of the entries does not matter. Gaps, such as 84 to 86, are codes
// without a key.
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

// The name of every scan code, "" for codes without a key.
const std::array<const char*, SCAN_NAME_COUNT>& NameTable() {
    // Built once on first use, so it does not depend on the order in which static objects are
    // initialised.
    static const std::array<const char*, SCAN_NAME_COUNT> table = [] {
        std::array<const char*, SCAN_NAME_COUNT> built;
        // The array starts with indeterminate pointers; without this fill the gaps would be read
        // as names.
        built.fill("");
        for (const NamedKey& key : KEY_NAMES) built[static_cast<size_t>(key.scanCode)] = key.name;
        return built;
    }();
    return table;
}

}  // namespace

const char* ScanCodeName(int scanCode) {
    // The check comes before the cast, which would turn a negative code into a huge index.
    if (scanCode < 0 || scanCode >= SCAN_NAME_COUNT) return "";
    return NameTable()[static_cast<size_t>(scanCode)];
}

int ScanCodeFromName(std::string_view name) {
    const auto& names = NameTable();
    for (int code = 0; code < SCAN_NAME_COUNT; ++code) {
        // Compares the characters, not the pointers: "A" gives 30, and an empty text stops at 84,
        // the first gap.
        if (name == names[static_cast<size_t>(code)]) return code;
    }
    // 0 is also the code of "NONE", so the result alone does not tell that name from an unknown
    // one.
    return 0;
}

}  // namespace platform
