#pragma once

#include <cstdint>
#include <functional>

// Widgets the level-up pop-ups share: their backgrounds, choice buttons, OK
// buttons, titles and number columns, each built, activated and shown (their
// description panel is creation's, ReplaceDescription of ScreenWidgets).
// Game thread only.

int32_t AddPopBackground(const char* file, int32_t x, int32_t y, int32_t width, int32_t height);
// A choice button reporting GAMEMESSAGE_DESCRIPTION_PRESSED to the pop-up:
// pictures <stem>On.bmp, <stem>.bmp and the disabled one given (null: the
// normal one), 172 x 26, labelled in font 1.
int32_t AddPopChoice(int32_t ownerId, const char* stem, const char* disabledSuffix, int32_t x, int32_t y,
                     int32_t labelText);
// The OK button, created disabled, reporting GAMEMESSAGE_ACCEPT.
int32_t AddPopOk(int32_t ownerId, const char* stem);
// A centred text at (200, y), 400 wide.
int32_t AddPopTitle(const char* text, int32_t y, int32_t font, int32_t height);
// A number of the column beside the choices, in a colour.
int32_t AddPopNumber(int32_t value, int32_t x, int32_t y, int32_t red, int32_t green, int32_t blue);
int32_t AddPopText(int32_t textNumber, int32_t x, int32_t y, int32_t red, int32_t green, int32_t blue);
// Posts GAMEMESSAGE_ACCEPT from (21, fromId) to (21, toId) with p1 to p6.
void PostPopResult(int32_t fromId, int32_t toId, const int32_t (&values)[6]);
// One frame's messages of a choice pop-up at (21, ownerId), until they run
// out or the pop-up closes: a choice button's press enables the OK button
// and goes to choose with the button's id; the OK button, once chosen gives
// other than -1, posts the choice to the level-up screen (p1).
void HandlePopChoices(int32_t ownerId, int32_t okButton, const uint8_t& active,
                      const std::function<void(int32_t button)>& choose, const std::function<int32_t()>& chosen);
