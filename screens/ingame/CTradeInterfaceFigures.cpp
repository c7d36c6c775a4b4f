// The trade window's figures: the party members posed for the window and
// turned to the viewer, the partner beside them, each drawn every frame in
// its own view, brighter while it is the owner on the grid or under the
// mouse, and everyone's heading given back when the window closes.
#include "core/sGameState.h"
#include "engine/figure/CFigureInstance.h"
#include "engine/figure/NmFigureSkin.h"
#include "gamemaster/CGameMaster.h"
#include "rules/CParty.h"
#include "rules/CPlayerCharacter.h"
#include "screens/frontend/RosterView.h"
#include "screens/ingame/CTradeInterface.h"
#include "screens/ingame/WindowPattern.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "things/cAnimatingThing.h"
#include "ui/cInterfaceManager.h"
#include "world/CWorld.h"

namespace {

constexpr float VIEW_HEADING = 30.0f;
// The camera looks at this height above a figure's foot, and a view shows
// this many world units from its top to its bottom.
constexpr float TARGET_Z = 70.0f;
constexpr float VIEW_WORLD_HEIGHT = 150.0f;
constexpr float FULL = 1.0f;
constexpr float FRONT_DIM = 160.0f / 255.0f;
constexpr float BACK_DIM = 32.0f / 255.0f;
// A figure turning under the window's pose turns at once; afterwards at
// its walking rate.
constexpr float TURN_AT_ONCE = 10000.0f;
constexpr float TURN_RATE = 360.0f;
constexpr float CONTAINER_STEP_MS = 1000.0f;
constexpr float SHOW_STEP_MS = 1.0f;
constexpr float SETTLE_STEP_MS = 100000.0f;

CWorld* World() {
    const sGameState* state = GetGameState();
    return state != nullptr ? state->world : nullptr;
}

cAnimatingThing* Animated(int32_t id) {
    CWorld* world = World();
    return world != nullptr && id != -1
               ? dynamic_cast<cAnimatingThing*>(world->GetActorList().FindById(static_cast<ThingId>(id)))
               : nullptr;
}

NmFigureSkin* Shape(cAnimatingThing* thing) {
    return thing != nullptr && thing->figure ? thing->figure->GetFigure() : nullptr;
}

void Turn(cAnimatingThing& thing, float heading) {
    if (NmFigureSkin* shape = Shape(&thing)) shape->SetHeading(heading);
    thing.figure->Update();
}

bool IsContainer(const cRenderedThing& thing) {
    return thing.thingType == THING_TYPE_INTERACTIVE_ITEM && thing.IsContainer();
}

bool MouseOver(int32_t widget) {
    cInterfaceManager* interface = WindowInterface();
    const cInterfaceObject* object = interface != nullptr && widget != -1 ? interface->GetObject(widget) : nullptr;
    return object != nullptr && object->IsMouseOver();
}

}  // namespace

sFigureShot CTradeInterface::ShotOf(const sTradeView& view) {
    sFigureShot shot;
    shot.viewport.x = static_cast<uint32_t>(view.x);
    shot.viewport.y = static_cast<uint32_t>(view.y);
    shot.viewport.width = static_cast<uint32_t>(view.width);
    shot.viewport.height = static_cast<uint32_t>(view.height);
    const float aspect = static_cast<float>(view.width) / static_cast<float>(view.height);
    shot.view = FigureViewMatrix(TARGET_Z);
    shot.projection = FigureProjection(VIEW_WORLD_HEIGHT * aspect, aspect);
    return shot;
}

void CTradeInterface::PoseParty() {
    savedHeadingCount = 0;
    CWorld* world = World();
    const sGameState* state = GetGameState();
    const CParty* party = state != nullptr && state->gameMaster != nullptr ? &state->gameMaster->GetParty() : nullptr;
    if (world == nullptr || party == nullptr) return;
    // Only party members are shown, so only theirs are kept: at most one
    // heading per member view.
    for (cRenderedThing* thing = world->GetActorList().GetFirstOfType(THING_TYPE_PLAYER_CHARACTER);
         thing != nullptr && thing->thingType == THING_TYPE_PLAYER_CHARACTER && savedHeadingCount < MAX_MEMBERS;
         thing = thing->next) {
        auto* character = dynamic_cast<CPlayerCharacter*>(thing);
        if (character == nullptr || !party->IsMember(static_cast<int32_t>(thing->id))) continue;
        const NmFigureSkin* shape = Shape(character);
        savedHeadingIds[static_cast<size_t>(savedHeadingCount)] = static_cast<int32_t>(thing->id);
        savedHeadings[static_cast<size_t>(savedHeadingCount)] = shape != nullptr ? shape->GetCurrentHeading() : 0.0f;
        ++savedHeadingCount;
        character->HideForScreen();
        character->RestoreTint();
    }
}

void CTradeInterface::ReleaseParty() {
    for (int32_t k = 0; k < savedHeadingCount; ++k) {
        auto* character = dynamic_cast<CPlayerCharacter*>(Animated(savedHeadingIds[static_cast<size_t>(k)]));
        if (character == nullptr) continue;
        if (NmFigureSkin* shape = Shape(character)) shape->SetHeading(savedHeadings[static_cast<size_t>(k)]);
        character->RestoreAfterScreen();
    }
    savedHeadingCount = 0;
}

void CTradeInterface::PosePartner() {
    auto* thing = dynamic_cast<cAnimatingThing*>(GetPartnerThing());
    NmFigureSkin* shape = Shape(thing);
    partnerHasFigure = shape != nullptr ? 1 : 0;
    if (shape == nullptr) return;
    partnerFacing = shape->GetCurrentHeading();
    if (IsContainer(*thing)) {
        thing->figure->SetActive(true);
        shape->SetCurrentHeading(VIEW_HEADING);
        shape->SetHeading(VIEW_HEADING);
        thing->figure->AdvanceTime(CONTAINER_STEP_MS);
        thing->figure->Update();
        // The container casts no shadow while the window shows it.
        partnerCastsShadow = thing->castsShadow;
        thing->castsShadow = 0;
        return;
    }
    thing->figure->SetVisible(false);
    shape->SetTurnRate(TURN_AT_ONCE);
    Turn(*thing, VIEW_HEADING);
    thing->figure->AdvanceTime(SHOW_STEP_MS);
}

void CTradeInterface::ReleasePartner() {
    auto* thing = dynamic_cast<cAnimatingThing*>(GetPartnerThing());
    NmFigureSkin* shape = Shape(thing);
    if (partnerHasFigure == 0 || shape == nullptr) return;
    partnerHasFigure = 0;
    if (IsContainer(*thing)) {
        thing->figure->SetActive(true);
        shape->SetCurrentHeading(partnerFacing);
        shape->SetHeading(partnerFacing);
        thing->figure->AdvanceTime(CONTAINER_STEP_MS);
        thing->figure->Update();
        // As the window found it, whatever the shadow option: a container
        // left without its shadow would lack it once shadows are switched on.
        thing->castsShadow = partnerCastsShadow;
        return;
    }
    Turn(*thing, partnerFacing);
    thing->figure->AdvanceTime(SETTLE_STEP_MS);
    thing->figure->SetVisible(true);
    shape->SetTurnRate(TURN_RATE);
}

void CTradeInterface::DrawFigures() {
    if (!figures.Begin()) return;
    cRenderedThing* partnerThing = GetPartnerThing();
    if (source == partner || MouseOver(partnerView.hotSpot)) {
        DrawFigure(partnerThing, partnerView, FULL, FULL);
    } else if (partnerThing != nullptr && partnerThing->thingType == THING_TYPE_INTERACTIVE_ITEM) {
        DrawFigure(partnerThing, partnerView, 0.0f, FRONT_DIM);
    } else {
        DrawFigure(partnerThing, partnerView, FRONT_DIM, BACK_DIM);
    }
    for (int32_t i = 0; i < memberCount; ++i) {
        const sTradeView& view = memberViews[static_cast<size_t>(i)];
        const bool lit = view.thingId == source || MouseOver(view.hotSpot);
        DrawFigure(Animated(view.thingId), view, lit ? FULL : FRONT_DIM, lit ? FULL : BACK_DIM);
    }
    figures.End();
}

void CTradeInterface::DrawFigure(cRenderedThing* shown, const sTradeView& view, float front, float back) {
    auto* thing = dynamic_cast<cAnimatingThing*>(shown);
    if (thing == nullptr || !thing->figure) return;
    figures.SetLights(front, back);
    figures.Draw(*thing, ShotOf(view));
}
