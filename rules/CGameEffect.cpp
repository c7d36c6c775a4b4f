#include "rules/CGameEffect.h"

#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "core/cFileHandle.h"
#include "rules/CBrelActor.h"
#include "rules/RulesSaveLayout.h"
#include "rules/cBonusTally.h"
#include "rules/sEffectType.h"

namespace {

constexpr uint64_t ANYONE = ~uint64_t{0};

// Whether a row's bonus kind counts for the kind asked.
bool KindCounts(int32_t rowKind, int32_t kind) {
    if (rowKind == kind) return true;
    if (rowKind == BONUS_ALL_SAVES) return kind >= BONUS_FORTITUDE && kind <= BONUS_WILL;
    if (rowKind == BONUS_ATTACK_AND_DAMAGE) return kind == BONUS_ATTACK || kind == BONUS_DAMAGE;
    return false;
}

}  // namespace

CGameEffect::CGameEffect() { affectedIds.fill(-1); }

CGameEffect::CGameEffect(int16_t effectType) : type(effectType) { affectedIds.fill(-1); }

bool CGameEffect::SaveFile(cFileHandle* file) const {
    ByteWriter writer;
    writer.I16(sourceSpellEffect);
    writer.I16(type);
    writer.F32(periodTimer);
    writer.F32(elapsed);
    writer.I32(duration);
    writer.U32(0);
    writer.I8(paramKind);
    writer.I8(paramValue);
    writer.U8(suspended);
    writer.U8(0);
    // The light and the visual effect.
    writer.U32(0);
    writer.U32(0);
    writer.I32(casterId);
    writer.I32(casterLevel);
    for (int32_t id : affectedIds) writer.I32(id);
    writer.F32(point.x);
    writer.F32(point.y);
    writer.F32(point.z);
    // The sound package.
    writer.U32(0);
    writer.U8(beganInCombat);
    writer.Zeros(3);
    return file != nullptr && file->Write(writer.Data().data(), writer.Size(), 1) >= 1;
}

bool CGameEffect::LoadFile(cFileHandle* file, int32_t saveVersion) {
    namespace layout = rules_save_layout::game_effect;
    const size_t size = saveVersion >= layout::FIRST_LONG_VERSION ? layout::SIZE : layout::SHORT_SIZE;
    uint8_t bytes[layout::SIZE] = {};
    if (file == nullptr || ReadGameFile(bytes, size, 1, file) < 1) return false;
    ByteReader reader(bytes, size);
    sourceSpellEffect = reader.I16();
    type = reader.I16();
    periodTimer = reader.F32();
    elapsed = reader.F32();
    duration = reader.I32();
    reader.Skip(4);
    paramKind = reader.I8();
    paramValue = reader.I8();
    suspended = reader.U8();
    reader.Skip(9);
    casterId = reader.I32();
    casterLevel = reader.I32();
    for (int32_t& id : affectedIds) id = reader.I32();
    point.x = reader.F32();
    point.y = reader.F32();
    point.z = reader.F32();
    reader.Skip(4);
    beganInCombat = size == layout::SIZE ? reader.U8() : 0;
    return true;
}

int8_t CGameEffect::GetBonus(int32_t kind, int32_t bonusType) const {
    const sEffectType* row = GetEffectType(type);
    if (row == nullptr) return 0;
    if (row->opponentRestriction != 0 && row->opponentRestriction != ANYONE) {
        const uint32_t bit = static_cast<uint32_t>(row->opponentRestriction & 0xFFFFFFFF);
        if (target == nullptr || target->opponentTypeMask == ANYONE || bit >= 64) return 0;
        if ((target->opponentTypeMask & (uint64_t{1} << bit)) == 0) return 0;
    }
    int32_t sum = 0;
    for (int entry = 0; entry < sEffectType::ENTRIES; ++entry) {
        if (row->bonusType[entry] != bonusType) continue;
        if (entry == 0 && paramKind != -1) {
            if (paramKind == kind) sum += paramValue;
        } else if (row->bonusKind[entry] != -1 && KindCounts(row->bonusKind[entry], kind)) {
            sum += row->bonusValue[entry];
        }
    }
    return static_cast<int8_t>(sum);
}
