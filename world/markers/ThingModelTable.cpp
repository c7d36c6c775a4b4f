#include "world/markers/ThingModelTable.h"

namespace {

struct ThingModelRow {
    int32_t figure;
    const char* modelFile;
};

// Rows in the order the table keeps them: the objects from 80 up, then the
// slug and the door models (door model n has figure id 66 + n).
constexpr ThingModelRow THING_MODELS[] = {
    {80, "Barrel.wsm"},   {81, "BeerKeg.wsm"}, {82, "BoxSm.wsm"},
    {83, "BoxTall.wsm"}, {84, "CrateVt.wsm"},   {85, "CrateHz.wsm"},
    {66, "Slug.wsm"},          {67, "Door1.wsm"},        {68, "Door2.wsm"},
    {69, "Door3.wsm"},       {70, "Door4.wsm"},        {71, "Door5.wsm"},
    {72, "Door6.wsm"},       {73, "Door7.wsm"},        {74, "Door8.wsm"},
    {75, "Door9.wsm"},       {76, "Door10.wsm"},      {77, "Door11.wsm"},
    {78, "Door12.wsm"},     {79, "Door13.wsm"},
};

}  // namespace

const char* FindThingModelFile(int32_t figure) {
    for (const ThingModelRow& row : THING_MODELS) {
        if (row.figure == figure) return row.modelFile;
    }
    return nullptr;
}

bool HasAnimatedTextures(int32_t figure) {
    if ((figure >= 162 && figure <= 173) || (figure >= 242 && figure <= 245)) return true;
    switch (figure) {
        case 211: case 212: case 223: case 258: case 289: case 295: case 296: case 324: case 325: case 326:
            return true;
        default:
            return false;
    }
}
