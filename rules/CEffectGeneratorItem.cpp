/*
 * Runs a world item that casts a spell or shows a visual effect, either when it is used or by its
 * own timer. TickEffects advances the timer; Activate, Deactivate and Break let cItem change the
 * state first and then ask IsReady, which checks timer, charges and state together. Fire makes no
 * such check itself: it posts a game message to the item or to the game master, restarts the timer
 * and spends a limited charge. The actor to fire at travels from the handlers to Fire through
 * firingTarget.
 */
#include "rules/CEffectGeneratorItem.h"

#include <algorithm>

#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "core/GameMessageAddress.h"
#include "effects/CVisualEffect.h"
#include "rules/SpellTables.h"
#include "rules/itemSaveData.h"

namespace layout = item_save_layout;

namespace {

constexpr int32_t ACTION_ATTACH_EFFECT = 7;
// Added to the spell list number, so lists 0, 1 and 2 become actions 4, 5 and 6.
constexpr int32_t ACTION_FIRST_SPELL_LIST = 4;
constexpr int32_t TARGET_THING = 4;
constexpr int32_t TARGET_POINT = 8;
// The spell's target flag of spells aimed at a point.
constexpr uint8_t POINT_TARGET_FLAG = 0x08;
constexpr float POINT_AHEAD = 50.0f;
constexpr uint8_t FIRES_ON_BREAK = 1;
constexpr int32_t TEXT_EMPTY = 953;
constexpr char EMPTY_STORY_TAG[] = "eadsword";

// Generators that stay active once used.
constexpr int32_t FIRST_LASTING_MODEL = 260;
constexpr int32_t LAST_LASTING_MODEL = 264;
constexpr int32_t LASTING_MODEL = 198;

// Menu entries by model.
struct ModelText {
    int32_t first;
    int32_t last;
    int32_t text;
};
// Both ends of a range belong to it. Keep the ranges from overlapping, since Spawn walks the whole
// table and the last match wins. Model 300 gets text 955; model 200 is in no row and gets
// TEXT_USE.
constexpr ModelText MODEL_TEXTS[] = {
    {297, 301, 955}, {216, 216, 940}, {218, 218, 6},     {288, 288, 984},   {175, 176, 8},     {191, 191, 8},
    {237, 237, 8},   {124, 124, 990}, {212, 212, 990},   {223, 223, 990},   {239, 239, 990},   {303, 303, 990},
    {185, 185, 992}, {319, 320, 992}, {283, 283, 994},   {112, 112, 69},    {253, 253, 69},    {318, 318, 956},
    {321, 321, 1019}, {198, 198, 1044}, {322, 322, 1048}, {323, 323, 1050},
};
constexpr int32_t TEXT_USE = 941;

// Visual effects a save records with one charge left: they run only while
// the level is played.
constexpr int32_t ONE_CHARGE_EFFECTS[] = {
    2,   37,  42,  172, 174, 195, 201, 218, 232, 233, 234, 235, 236, 237, 238, 239, 248, 249, 250, 251, 252,
    254, 255, 256, 257, 258, 259, 260, 261, 262, 263, 264, 265, 266, 267, 268, 269, 270, 271, 272, 274, 275,
    276, 277, 278, 279, 280, 281, 282, 285, 288, 289, 290, 291, 292, 297, 298, 299, 300, 302, 303, 304, 306,
};

// Any list other than 0 and 1 counts as powers, so Fire handles the visual effect list before it
// gets here.
int32_t CasterKindOfList(uint8_t list) {
    if (list == 0) return CASTER_KIND_ARCANE;
    return list == 1 ? CASTER_KIND_DIVINE : CASTER_KIND_POWER;
}

}  // namespace

CEffectGeneratorItem::CEffectGeneratorItem() { interactiveType = INTERACTIVE_ITEM_EFFECT_GENERATOR; }

bool CEffectGeneratorItem::Spawn(const char* kindName, int32_t type, int32_t figureTypeId, CWorld* owner,
                                 const Vector3& position) {
    // Four times what IsReady asks for, so the first use need not wait. With a charge time of 4
    // the timer starts at 40000 and 10000 is enough.
    timer = chargeTime * SPAWN_UNIT;
    if (automatic == 0 && activeStateOffset != FIRES_ON_BREAK) {
        int32_t text = TEXT_USE;
        for (const ModelText& entry : MODEL_TEXTS) {
            if (figureTypeId >= entry.first && figureTypeId <= entry.last) text = entry.text;
        }
        AddMenuEntry(GetText(text));
    }
    return cItem::Spawn(kindName, type, figureTypeId, owner, position);
}

void CEffectGeneratorItem::SetHighlight(int32_t kind, bool on) {
    if (kind != 0) {
        cItem::SetHighlight(kind, on);
        return;
    }
    if (!on) {
        RestoreTint();
        return;
    }
    tint.Set(0.0f, 0.0f, 0.0f, 1.0f);
    SetLightingMode(LIGHTING_FLAT);
}

// The level counts only for the caster kind that matches the spell list; a visual effect generator
// (list 3) has level 0 in all of them, while GetCharacterLevel still gives casterLevel.
int32_t CEffectGeneratorItem::GetClassLevel(int32_t classId) const {
    const bool casts = (classId == CASTER_KIND_ARCANE && spellList == 0) ||
                       (classId == CASTER_KIND_DIVINE && spellList == 1) ||
                       (classId == CASTER_KIND_POWER && spellList == 2);
    return casts ? casterLevel : 0;
}

int32_t CEffectGeneratorItem::GetCharacterLevel() const { return casterLevel; }

bool CEffectGeneratorItem::IsReady() const {
    // A negative count passes the charge test, so unlimited generators stop only on the timer or
    // the state. With a charge time of 0 the timer test holds at once.
    return timer >= chargeTime * READY_UNIT && charges != 0 && state == activeStateOffset + STATE_INITIAL;
}

void CEffectGeneratorItem::Fire(int32_t targetId) {
    if (spellList == LIST_VISUAL_EFFECT) {
        PostFromItem(ADDRESS_THING, static_cast<int32_t>(id), GAMEMESSAGE_ACTION, ACTION_ATTACH_EFFECT, spellIndex);
    } else {
        const int32_t action = spellList + ACTION_FIRST_SPELL_LIST;
        const sSpellRecord* spell = GetSpellRecord(CasterKindOfList(spellList), spellIndex);
        if (spell != nullptr && (spell->targetFlags & POINT_TARGET_FLAG) != 0) {
            Vector3 position;
            GetPosition(position);
            Vector3 forward;
            GetForwardVector(forward);
            // The point follows the item's facing, and its coordinates lose their fractions when
            // they go into the message as integers.
            const Vector3 point = position + forward * POINT_AHEAD;
            PostFromItem(ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_ACTION, action, spellIndex, TARGET_POINT,
                         static_cast<int32_t>(point.x), static_cast<int32_t>(point.y), static_cast<int32_t>(point.z));
        } else {
            // With no target the item's own id is sent, so the spell lands on the generator.
            PostFromItem(ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_ACTION, action, spellIndex, TARGET_THING,
                         targetId != -1 ? targetId : static_cast<int32_t>(id));
        }
    }
    timer = 0.0f;
    // Only a positive count goes down: 1 becomes 0 and ends the firing, while -1 stays -1.
    if (charges > 0) --charges;
}

void CEffectGeneratorItem::TickEffects(float elapsed, bool) {
    timer += elapsed;
    if (automatic != 0 && IsReady()) Fire(-1);
}

void CEffectGeneratorItem::Activate() {
    // Read before the base call, so that nothing cItem::Activate does to interactingActor can
    // change the target.
    firingTarget = interactingActor;
    cItem::Activate();
    if (automatic == 0 && IsReady()) Fire(firingTarget);
    // The flag must be set before the state is put back below, or it would report the inactive
    // state instead of the one just reached.
    SetItemGameFlag(state - STATE_INITIAL);
    const bool lasting = (figureTypeId >= FIRST_LASTING_MODEL && figureTypeId <= LAST_LASTING_MODEL) ||
                         figureTypeId == LASTING_MODEL;
    // Going back to inactive lets the generator be activated again; the lasting models and
    // automatic generators keep the state they reached.
    if (automatic == 0 && !lasting) state = STATE_INACTIVE;
}

void CEffectGeneratorItem::Deactivate() {
    firingTarget = interactingActor;
    cItem::Deactivate();
    if (automatic == 0 && IsReady()) Fire(firingTarget);
}

void CEffectGeneratorItem::Break() {
    for (std::unique_ptr<CVisualEffect>& effect : visualEffects) {
        if (!effect) continue;
        // Running effects are ended before the state changes, so an effect posted by the firing
        // below is not cut off with them.
        effect->duration = 0.0f;
        effect->StopEmitters();
    }
    cItem::Break();
    // Break does not set firingTarget, so this fires at the last actor that activated or
    // deactivated the item, or at the generator itself when there was none.
    if (automatic == 0 && IsReady()) Fire(firingTarget);
}

void CEffectGeneratorItem::CheckActivation() {
    // The end of the array is moved back by one to leave out the terminator, so any tag that
    // begins with these eight letters matches.
    if (charges == 0 && std::equal(std::begin(EMPTY_STORY_TAG), std::end(EMPTY_STORY_TAG) - 1, uniqueTag) &&
        dialogueName[0] == '\0') {
        ShowGameText(TEXT_EMPTY);
    }
}

void CEffectGeneratorItem::SaveKindData(itemSaveData& record) const {
    const bool oneCharge = spellList == LIST_VISUAL_EFFECT &&
                           std::find(std::begin(ONE_CHARGE_EFFECTS), std::end(ONE_CHARGE_EFFECTS), spellIndex) !=
                               std::end(ONE_CHARGE_EFFECTS);
    ByteWriter writer;
    // The order and widths must stay the same as in LoadKindData: nine bytes in all. The timer is
    // not among them.
    writer.U8(spellList);
    writer.U16(spellIndex);
    writer.U8(casterLevel);
    writer.U16(chargeTime);
    writer.U8(automatic);
    // A listed effect is written with one charge even if it has used its last, so it can run again
    // after loading.
    writer.I8(oneCharge ? 1 : charges);
    writer.U8(activeStateOffset);
    std::copy(writer.Data().begin(), writer.Data().end(), record.kindData.begin() + layout::GENERATOR_SPELL_LIST);
}

bool CEffectGeneratorItem::LoadKindData(const itemSaveData& record, CWorld*) {
    ByteReader reader(record.kindData.data(), record.kindData.size());
    spellList = reader.U8();
    spellIndex = reader.U16();
    casterLevel = reader.U8();
    chargeTime = reader.U16();
    automatic = reader.U8();
    charges = reader.I8();
    activeStateOffset = reader.U8();
    // A used generator saved while active comes back inactive; an automatic one keeps its state,
    // which IsReady needs for firing.
    if (automatic == 0 && record.state == STATE_ACTIVE) state = STATE_INACTIVE;
    return true;
}
