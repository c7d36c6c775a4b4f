// Awareness outside a fight: encounter events, the opposed notice checks
// that link the party with an encounter, and the engagement of a linked
// encounter in a conversation or a fight.
#include <algorithm>
#include <cstdio>
#include <string>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "dialogue/ConversationTables.h"
#include "dialogue/cConversationStarter.h"
#include "gamemaster/CGameMaster.h"
#include "gamemaster/GameMasterRules.h"
#include "gamemaster/detail/AttackSituation.h"
#include "gamemaster/detail/GameMasterMessages.h"
#include "gamemaster/detail/OpponentMaskScope.h"
#include "rules/CBrelActor.h"
#include "rules/CEncounter.h"
#include "rules/CObstructionItem.h"
#include "rules/cDiceSource.h"
#include "rules/sEffectType.h"
#include "things/cAnimatingThing.h"
#include "ui/cInterfaceManager.h"
#include "world/CWorld.h"
#include "world/VectorHelpers.h"
#include "world/markers/MarkerMapLayout.h"

namespace {

namespace layout = marker_map_layout;

// Negative link values are states, and values from 0 up are slots: a party slot in encounterLinks,
// an encounter slot in partyLinks. The negative values must therefore be sorted out before a link
// is used as an index.
constexpr int32_t LINK_NONE = -1;
constexpr int32_t LINK_TALKED = -2;
constexpr int32_t LINK_FIGHT = -3;
// Surprise values of a fight: neither side, and the encounter surprised.
constexpr int32_t SURPRISE_NONE = -1;
// Chosen in Engage when the encounter's link names no party, or names one that has no link of its
// own.
constexpr int32_t SURPRISE_ENCOUNTER = -2;
constexpr int32_t FLAG_KIND_ENCOUNTER = 2;
// Game flag values of an encounter: it talked with the party on its own
// initiative, or the party reached it (or beat it).
constexpr int8_t OUTCOME_IT_TALKED = 8;
constexpr int8_t OUTCOME_PARTY_TALKED = 2;

// A blocking obstruction gives way to a character whose check reaches this
// (harder while the character runs).
constexpr int32_t SKILL_BLOCKER = 7;
constexpr int32_t BLOCKER_DIFFICULTY = 15;
constexpr int32_t BLOCKER_DIFFICULTY_RUNNING = 35;
constexpr int32_t ACTION_BLOCKER_PASSED = 1;
constexpr int32_t TEXT_BLOCKER_PASSED = 300;
constexpr int32_t BLOCKER_EXPERIENCE = 150;
constexpr uint32_t BLOCKER_EXPERIENCE_DELAY_MS = 1000;

// The skills and abilities of the two contests.
constexpr int32_t SKILL_HIDE = 0;
constexpr int32_t SKILL_MOVE_SILENTLY = 1;
constexpr int32_t SKILL_LISTEN = 2;
constexpr int32_t SKILL_SPOT = 3;
constexpr int32_t SKILL_SENSE = 4;
constexpr int32_t DEXTERITY = 1;
constexpr int32_t INTELLIGENCE = 3;
constexpr int32_t WISDOM = 4;
constexpr int32_t CLASS_SHADOW = 5;
constexpr int32_t SENSE_CONTEST_LEVEL = 10;
constexpr int32_t SENSE_CONTEST_DC = 15;
constexpr int32_t SENSE_CHECK_BONUS_AT = 10;
constexpr int32_t SENSE_CHECK_BONUS = 2;
// Caps what the first two contests can add to the last one: 2 * 3 + NOTICED_BONUS = 10 points at
// most.
constexpr int32_t MAX_MARGIN = 3;
// Every 120 units between the two cost the watcher a point.
constexpr int32_t DISTANCE_STEP = 120;
constexpr float EYE_HEIGHT = 60.0f;
// Hiding by size category 0 to 8.
constexpr int32_t SIZE_HIDE_MODIFIER[] = {8, 8, 8, 4, 0, -4, -8, -12, -12};
constexpr int32_t BEHIND_PENALTY = 15;
constexpr int32_t BESIDE_PENALTY = 5;
constexpr int32_t FACING_REAR = 3;
constexpr int32_t NOTICED_BONUS = 4;
constexpr int32_t RUNNING_BONUS = 10;

int32_t D20() { return RollDice(20, 1); }

// The party slot and the encounter slot a thing belongs to (-1 none); its
// group is the encounter when it has one.
struct Membership {
    // Both slots can be set at once. Such a thing counts as part of the encounter, not of the
    // party.
    int32_t party = -1;
    int32_t encounter = -1;
    bool InEncounter() const { return encounter >= 0; }
    bool InParty() const { return party >= 0 && encounter < 0; }
};

// Searches all slots without stopping, so a thing listed in several slots of one kind gets the
// highest of them.
Membership FindMembership(const CGameMaster& master, int32_t id) {
    Membership found;
    for (int32_t slot = 0; slot < CGameMaster::MAX_PARTIES; ++slot) {
        const CParty* party = master.parties[static_cast<size_t>(slot)].get();
        if (party != nullptr && party->IsMember(id)) found.party = slot;
    }
    for (int32_t slot = 0; slot < static_cast<int32_t>(master.encounterCount); ++slot) {
        const CEncounter* encounter = master.GetEncounter(slot);
        if (encounter != nullptr && encounter->HasMember(id)) found.encounter = slot;
    }
    return found;
}

// Whether some party slot and some encounter slot were found for the two.
bool MeetAcrossGroups(const Membership& a, const Membership& b) {
    return (a.party >= 0 || b.party >= 0) && (a.encounter >= 0 || b.encounter >= 0);
}

// Whether member entry k of the record has something to say: a named
// creature, or a dialogue name that is neither blank nor unset.
bool MemberTalks(const sEncounterRecord& record, uint32_t k) {
    if (record.U8(sEncounterRecord::MemberOffset(k) + layout::MEMBER_NAMED) == 1) return true;
    return !record.GetMemberDialogue(k).empty();
}

// The first member of the encounter that talks, -1 when none does.
int32_t FirstTalkingMember(const CEncounter& encounter) {
    for (uint32_t k = 0; k < static_cast<uint32_t>(CEncounter::MAX_MEMBERS); ++k) {
        const int32_t member = encounter.GetMemberId(static_cast<int32_t>(k));
        if (member != -1 && MemberTalks(encounter.record, k)) return member;
    }
    return -1;
}

// Categories outside the table take the nearest end: -1 counts as 0 and gives 8, 12 counts as 8
// and gives -12.
int32_t SizeHideModifier(int32_t sizeCategory) {
    constexpr int32_t count = static_cast<int32_t>(std::size(SIZE_HIDE_MODIFIER));
    return SIZE_HIDE_MODIFIER[std::clamp(sizeCategory, 0, count - 1)];
}

bool IsRunning(const CBrelActor& actor) { return actor.IsInState(STATE_RUN); }

// A thing the game master found aware of the other side: alerted, and
// noticed, which stops a monster's own noticing until a fight clears it.
void Alert(cRenderedThing& thing) {
    thing.alerted = 1;
    thing.noticed = 1;
}

}  // namespace

// Handles two kinds of contact: a character at an interactive item, and two things that meet. The
// second kind brings an encounter into a running fight or sets the links that Engage acts on
// later; no conversation or fight is started here. p1 is the other thing's id, and p2 and p3 can
// force a link.
void CGameMaster::HandleEncounterEvent(const sGameMessage& message) {
    const sGameState* state = GetGameState();
    if ((state != nullptr && state->gameMode != GAME_MODE_PLAY) || world == nullptr) return;
    cRenderedThing* a = FindThing(*world, message.senderId);
    if (a == nullptr) return;
    if (a->thingType == THING_TYPE_INTERACTIVE_ITEM) {
        CBrelActor* b = FindActor(*world, message.p1);
        if (b == nullptr) return;
        const int32_t difficulty = IsRunning(*b) ? BLOCKER_DIFFICULTY_RUNNING : BLOCKER_DIFFICULTY;
        if (SkillCheck(*b, SKILL_BLOCKER) < difficulty) return;
        auto* obstruction = dynamic_cast<CObstructionItem*>(a);
        // An obstruction that no longer blocks ends here, so it gives no text and no experience.
        if (obstruction == nullptr || obstruction->blocking == 0) return;
        const int32_t itemId = static_cast<int32_t>(a->id);
        const int32_t characterId = static_cast<int32_t>(b->id);
        Post(ADDRESS_GAME_MASTER, itemId, ADDRESS_THING, characterId, GAMEMESSAGE_ACTION,
             {ACTION_BLOCKER_PASSED, SKILL_BLOCKER});
        obstruction->SetState(0);
        Post(ADDRESS_GAME_MASTER, itemId, ADDRESS_GAME, 0, GAMEMESSAGE_SHOW_TEXT, {TEXT_BLOCKER_PASSED, characterId});
        AwardExperience(characterId, BLOCKER_EXPERIENCE, BLOCKER_EXPERIENCE_DELAY_MS);
        Alert(*a);
        return;
    }
    // A monster and a character that meet in one frame report each other;
    // the second report of the pair is the same contact.
    const bool reverse = message.senderId == lastEventTarget_ && message.p1 == lastEventSender_;
    lastEventSender_ = message.senderId;
    lastEventTarget_ = message.p1;
    if (reverse) return;
    cRenderedThing* b = FindThing(*world, message.p1);
    if (b == nullptr) return;

    const Membership ofB = FindMembership(*this, message.p1);
    const Membership ofA = FindMembership(*this, message.senderId);
    if (IsCombatRunning()) {
        // A combatant of an encounter that is already in the fight is just alerted, b before a.
        // Returning here keeps its encounter from being joined a second time below.
        for (cRenderedThing* thing : {b, a}) {
            const Membership& of = thing == b ? ofB : ofA;
            if (of.encounter >= 0 && combat.IndexOf(static_cast<int32_t>(thing->id)) >= 0) {
                Alert(*thing);
                return;
            }
        }
    }
    if (!MeetAcrossGroups(ofA, ofB)) return;
    if (IsCombatRunning()) {
        // During a fight the links stay untouched. Just one encounter joins per report, that of a
        // first, and it takes a monster to bring it in.
        if (ofA.InEncounter() && a->thingType == THING_TYPE_MONSTER) {
            combat.JoinCombat(GetEncounter(ofA.encounter));
        } else if (ofB.InEncounter() && b->thingType == THING_TYPE_MONSTER) {
            combat.JoinCombat(GetEncounter(ofB.encounter));
        }
        return;
    }
    const bool bIsPartyMember = ofB.InParty();
    // The encounter slot is taken from one thing and the party slot from the other. A b that has
    // both slots counts as the encounter side.
    const int32_t e = bIsPartyMember ? ofA.encounter : ofB.encounter;
    const int32_t p = bIsPartyMember ? ofB.party : ofA.party;
    const cRenderedThing* creature = bIsPartyMember ? a : b;
    // MeetAcrossGroups also passes when one thing holds both slots and the other none. The two
    // slots picked here can then still be -1, and they are used as indices below.
    if (e < 0 || p < 0) return;
    int32_t& encounterLink = encounterLinks[static_cast<size_t>(e)];
    // An encounter that has already talked ignores further contacts unless the game itself sends
    // the order with p2 set to 1.
    const bool ordered = message.senderType == ADDRESS_GAME && message.p2 == 1;
    if (encounterLink == LINK_TALKED && !ordered) return;
    const bool fight = encounterLink == LINK_TALKED && creature->thingType != THING_TYPE_CREATURE;
    // Both checks run in full before the results are combined, because each one also alerts the
    // two things and sets links when it succeeds. Folding them into one short-circuit condition
    // would lose the second check's effects.
    const bool aNoticed = NoticeCheck(message.senderId, message.p1);
    const bool bNoticed = NoticeCheck(message.p1, message.senderId);
    // p2 of 1 forces the link when neither side noticed the other; p3 of 1 forces it whatever the
    // checks gave. Without force, the links stay as NoticeCheck left them.
    const bool forced = (message.p2 == 1 && !aNoticed && !bNoticed) || message.p3 == 1;
    if (!forced) return;
    if (fight) {
        // LINK_FIGHT replaces LINK_TALKED, which Engage would skip. It also makes Engage pass over
        // the members' dialogue and treat the encounter as surprised.
        encounterLink = LINK_FIGHT;
        partyLinks[static_cast<size_t>(p)] = e;
    } else if (encounterLink != LINK_TALKED) {
        // Both directions are set, so Engage finds the party linked as well and starts a possible
        // fight with neither side surprised.
        encounterLink = p;
        partyLinks[static_cast<size_t>(p)] = e;
    }
}

// Runs up to three opposed rolls of the noticer against the other. Hearing and the sense contest
// merely earn a bonus; the final roll of spotting against hiding decides, and it needs a line of
// sight. Success alerts both things and may set a link. The result holds for one direction, so
// callers test the pair both ways round.
bool CGameMaster::NoticeCheck(int32_t noticerId, int32_t otherId) {
    if (world == nullptr) return false;
    CBrelActor* a = FindActor(*world, noticerId);
    CBrelActor* b = FindActor(*world, otherId);
    if (a == nullptr || b == nullptr) return false;
    // Lives until the function returns, so the skill and ability reads below all happen while it
    // exists.
    const OpponentMaskScope masks(*a, *b);
    const Membership ofB = FindMembership(*this, otherId);
    const Membership ofA = FindMembership(*this, noticerId);
    if (!MeetAcrossGroups(ofA, ofB)) return false;

    const int32_t penalty = ArmourCheckPenalty(*b);
    Vector3 atA;
    Vector3 atB;
    a->GetPosition(atA);
    b->GetPosition(atB);
    // Whole steps count: 119 units cost nothing, 300 units cost 2 points. The term lowers both the
    // listening and the spotting total.
    const int32_t distanceTerm = static_cast<int32_t>((atB - atA).Length()) / DISTANCE_STEP;

    bool noticed = false;
    int32_t margin = 0;
    const int32_t hide = b->GetSkillValue(SKILL_MOVE_SILENTLY) + b->GetAbilityModifier(DEXTERITY) + penalty;
    const int32_t listen = a->GetSkillValue(SKILL_LISTEN) + a->GetAbilityModifier(WISDOM) - distanceTerm;
    int32_t hideRoll = D20();
    int32_t watchRoll = D20();
    // A tie goes to the listener. Silent movement of 5 + 10 against listening of 3 + 14 is 15 to
    // 17: noticed, with a margin of 2.
    if (hide + hideRoll <= listen + watchRoll) {
        noticed = true;
        margin = (listen + watchRoll) - (hide + hideRoll);
    }
    // One of three things opens this contest: a level of 10 or more, a higher intelligence
    // modifier than the other's, or any skill in sensing.
    if (a->GetCharacterLevel() >= SENSE_CONTEST_LEVEL ||
        a->GetAbilityModifier(INTELLIGENCE) > b->GetAbilityModifier(INTELLIGENCE) || a->GetSkillValue(SKILL_SENSE) > 0) {
        // Integer division gives one point per ten full levels, so 9 adds nothing and 19 adds 1.
        // The noticer's character level is scaled the same way below.
        const int32_t dc = SENSE_CONTEST_DC + (b->HasClass(CLASS_SHADOW) ? b->GetClassLevel(CLASS_SHADOW) / 10 : 0) +
                           b->GetAbilityModifier(INTELLIGENCE);
        int32_t value = a->GetCharacterLevel() / 10 + a->GetAbilityModifier(INTELLIGENCE);
        if (SkillCheck(*a, SKILL_SENSE) >= SENSE_CHECK_BONUS_AT) value += SENSE_CHECK_BONUS;
        hideRoll = D20();
        watchRoll = D20();
        if (dc + hideRoll <= value + watchRoll) {
            noticed = true;
            // Adds to the margin of the hearing contest, which is why the cap is applied after
            // both.
            margin += (value + watchRoll) - (dc + hideRoll);
        }
    }
    margin = std::min(margin, MAX_MARGIN);
    // Without a line of sight the check fails, however well the first two contests went.
    if (world->LineOfSight(noticerId, otherId, 0, EYE_HEIGHT, 0) == 0) return false;

    const int32_t hiding = b->GetSkillValue(SKILL_HIDE) + b->GetAbilityModifier(DEXTERITY) + penalty +
                           SizeHideModifier(b->GetSizeCategory());
    int32_t notice = a->GetAbilityModifier(WISDOM) - distanceTerm;
    const bool unseen = b->HasEffectOfCategory(EFFECT_CATEGORY_INVISIBLE) && !SeesThroughInvisibility(*a, *b);
    // Blindness or an invisible target takes away the spotting skill alone. Wisdom, the bonus from
    // the earlier contests and the facing still count, so noticing remains possible.
    if (!a->HasEffectOfCategory(EFFECT_CATEGORY_BLINDED) && !unseen) notice += a->GetSkillValue(SKILL_SPOT);
    // 0 stands for the front and costs nothing. The rear costs 15 points, each other side 5.
    const int32_t side = GetRelativeFacing(atB, atA, a->facing);
    if (side == FACING_REAR) {
        notice -= BEHIND_PENALTY;
    } else if (side != 0) {
        notice -= BESIDE_PENALTY;
    }
    // An earlier success with margin 0 adds 4, one with the full margin of 3 adds 10.
    if (noticed) notice += 2 * margin + NOTICED_BONUS;
    if (IsRunning(*b)) notice += RUNNING_BONUS;
    hideRoll = D20();
    watchRoll = D20();
    // A tie again goes to the watcher: hiding 6 + 9 against notice 4 + 11 is 15 to 15, and the
    // other is noticed.
    if (hiding + hideRoll > notice + watchRoll) return false;

    Alert(*a);
    Alert(*b);
    // The link records who noticed whom. An encounter that notices a player character sets the
    // party's link, and a party member that notices an encounter sets the encounter's link. Engage
    // reads surprise from the difference, so the two must not be swapped.
    if (b->thingType == THING_TYPE_PLAYER_CHARACTER) {
        if (ofB.party >= 0 && ofA.encounter >= 0) partyLinks[static_cast<size_t>(ofB.party)] = ofA.encounter;
    } else if (ofB.encounter >= 0 && ofA.party >= 0 && encounterLinks[static_cast<size_t>(ofB.encounter)] != LINK_TALKED) {
        encounterLinks[static_cast<size_t>(ofB.encounter)] = ofA.party;
    }
    return true;
}

// Finds the member's entry in the first encounter that lists it and plays the conversation named
// there. During combat it does nothing. It reports no result, so Engage marks the encounter as
// talked whichever branch ran.
void CGameMaster::InitiateDialogue(int32_t memberId) {
    const sGameState* state = GetGameState();
    if (state != nullptr && state->combatState == COMBAT_STATE_COMBAT) return;
    for (int32_t slot = 0; slot < static_cast<int32_t>(encounterCount); ++slot) {
        const CEncounter* encounter = GetEncounter(slot);
        if (encounter == nullptr || !encounter->HasMember(memberId)) continue;
        for (int32_t k = 0; k < CEncounter::MAX_MEMBERS; ++k) {
            if (encounter->GetMemberId(k) != memberId) continue;
            const std::string name = encounter->record.Text(
                sEncounterRecord::MemberOffset(static_cast<uint32_t>(k)) + layout::MEMBER_DIALOGUE,
                layout::NAME_LENGTH);
            const int32_t conversation = Find_Conversation(name.c_str());
            if (conversation >= 0) {
                GetConversationStarter().PlayConversation(conversation, 0);
            } else if (cInterfaceManager* interface = GetInterfaceManager()) {
                char text[128];
                // The size limit cuts a long dialogue name instead of writing past the buffer.
                std::snprintf(text, sizeof text, "ERROR: (CGameMaster::InitiateDialogue) : Unable to find dialogue %s.",
                              name.c_str());
                interface->ShowMessage(text, 250, 500, 10000.0f, 255.0f, 255.0f, 255.0f, false, false);
            }
            return;
        }
    }
}

// Starts at most one conversation or fight per call; the remaining links wait for the next call.
// Encounter links come first, and party links are looked at when none of those could be acted on.
void CGameMaster::Engage() {
    for (int32_t slot = 0; slot < static_cast<int32_t>(encounterCount); ++slot) {
        // A reference, so the assignments below change the stored link itself.
        int32_t& link = encounterLinks[static_cast<size_t>(slot)];
        if (link == LINK_NONE || link == LINK_TALKED) continue;
        CEncounter* encounter = GetEncounter(slot);
        if (encounter == nullptr) continue;
        // An encounter the player ordered attacked names no party slot:
        // it is caught unawares.
        const bool namesParty = link >= 0 && link < MAX_PARTIES;
        // If encounter 2 links to party 0 while party 0 has no link, just the party noticed the
        // other, and the encounter is surprised (-2). If party 0 is linked too, neither side is
        // (-1).
        const int32_t surprise =
            namesParty && partyLinks[static_cast<size_t>(link)] != LINK_NONE ? SURPRISE_NONE : SURPRISE_ENCOUNTER;
        // A talking member turns the contact into a conversation, except where the link already
        // demands a fight.
        const int32_t speaker = link != LINK_FIGHT ? FirstTalkingMember(*encounter) : -1;
        if (speaker != -1) {
            InitiateDialogue(speaker);
            link = LINK_TALKED;
            SetGameFlag(encounter->record.GetName().c_str(), FLAG_KIND_ENCOUNTER, OUTCOME_IT_TALKED);
        } else {
            combat.StartCombat(&parties, partyCount, encounter, surprise, world);
            // Cleared so that the next call does not start the same fight again. After a
            // conversation the link stays at LINK_TALKED instead, which keeps the encounter from
            // talking again on a plain contact.
            link = LINK_NONE;
        }
        return;
    }
    for (int32_t& link : partyLinks) {
        if (link == LINK_NONE) continue;
        // Must precede the lookup below, which uses the link as an index. A link to a slot that no
        // longer exists is dropped, and the search goes on with the next party.
        if (link < 0 || link >= static_cast<int32_t>(encounterCount)) {
            link = LINK_NONE;
            continue;
        }
        // The party's link is left in place here, not cleared; it is passed over while the
        // encounter counts as talked.
        if (encounterLinks[static_cast<size_t>(link)] == LINK_TALKED) continue;
        CEncounter* encounter = GetEncounter(link);
        if (encounter == nullptr) {
            link = LINK_NONE;
            continue;
        }
        const int32_t speaker = FirstTalkingMember(*encounter);
        if (speaker != -1) {
            InitiateDialogue(speaker);
            encounterLinks[static_cast<size_t>(link)] = LINK_TALKED;
            SetGameFlag(encounter->record.GetName().c_str(), FLAG_KIND_ENCOUNTER, OUTCOME_PARTY_TALKED);
        } else {
            // On this path surprise comes from the encounter's record, not from the links. A value
            // of -1 is passed on as 0, any other unchanged.
            const int8_t engagement = encounter->record.GetEngagement();
            combat.StartCombat(&parties, partyCount, encounter, engagement == -1 ? 0 : engagement, world);
        }
        // Clears the party's link after a conversation and after a fight alike, so one notice
        // leads to one engagement.
        link = LINK_NONE;
        return;
    }
}
