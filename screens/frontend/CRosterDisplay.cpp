// How the roster shows its characters: each as a figure in the roster's own
// viewport over the captured background, at its ring or party place, lit by
// the roster's two lights, with its name under its ring place.
#include <cstdint>

#include "core/DebugLog.h"
#include "core/sGameState.h"
#include "engine/display/CD3DRenderer.h"
#include "engine/scene/CLight.h"
#include "platform/gfx/RenderDevice.h"
#include "rules/CBrelActor.h"
#include "rules/CEquipment.h"
#include "screens/frontend/CRoster.h"
#include "screens/frontend/FigureDrawing.h"
#include "screens/frontend/ScreenWidgets.h"
#include "screens/ingame/ScreenQuad.h"
#include "things/cActorList.h"
#include "things/cAnimatingThing.h"
#include "ui/cInterfaceManager.h"
#include "world/CWorld.h"

namespace {

constexpr float FIGURE_TARGET_Z = 44.0f;
// About 0.125, the fill light's level for a figure that is not selected.
constexpr float DIM = 32.0f / 255.0f;
// The two bits together are 0x60, and DrawFigure accepts an item whose slotMask has either of
// them.
constexpr uint16_t HAND_SLOTS = 0x20 | 0x40;
constexpr int32_t LABEL_WIDTH = 400;
constexpr int32_t LABEL_HEIGHT = 16;
// These values are packed into the label key beside the thing id times 4, so they must stay within
// 0 to 3 or keys of neighbouring ids would collide.
enum LabelColour : int64_t { LABEL_MEMBER = 0, LABEL_SELECTED = 1, LABEL_OTHER = 2 };
constexpr int32_t GREY = 128;
constexpr int32_t BLUE_RED = 129;
constexpr int32_t BLUE_GREEN = 196;
constexpr int32_t BLUE_BLUE = 235;

}  // namespace

// The key light is the same for both cases; the fill light alone sets the selected figure apart.
// The levels stay until the next call, so this has to run before the figure it is meant for is
// drawn.
void CRoster::SetLightColours(bool selected) {
    SetGreyLight(keyLight_, 1.0f);
    SetGreyLight(fillLight_, selected ? 1.0f : DIM);
}

// Without a world nothing happens. Without a device or renderer only the drawing is skipped:
// places, hot spots, positions and labels are still brought up to date.
void CRoster::DrawCharacters() {
    const sGameState* state = GetGameState();
    CWorld* world = state != nullptr ? state->world : nullptr;
    if (world == nullptr) return;
    cActorList& registry = world->GetActorList();
    platform::gfx::RenderDevice* device = ScreenQuadDevice();
    platform::gfx::ViewportDesc saved;
    const bool drawing = device != nullptr && FigureRenderer() != nullptr;
    if (drawing) {
        // DrawFigure sets its own viewport for each figure, so the current one is kept here and
        // put back after the last.
        device->GetViewport(saved);
        device->BeginScene();
        device->SetRenderState(platform::gfx::RenderState::DepthEnable, 1);
        device->SetRenderState(platform::gfx::RenderState::DepthWrite, 1);
        device->SetRenderState(platform::gfx::RenderState::DepthFunc,
                               static_cast<uint32_t>(platform::gfx::CompareFunc::LessEqual));
    }
    // Entries fill the places in order from firstShown_. With 10 entries and firstShown_ 6, places
    // 0 to 3 show entries 6 to 9 and the rest are emptied. The index must not be negative, as the
    // cast would make it huge and empty the whole ring.
    size_t next = static_cast<size_t>(firstShown_);
    for (int32_t place = 0; place < RING_PLACES; ++place) {
        RosterRingSlot& slot = ring_[static_cast<size_t>(place)];
        if (next >= entries_.size()) {
            slot.entry = -1;
            RemoveWidget(slot.labelId);
            // Forgetting the key makes the next entry shown here get a new label, even if it is
            // the same one as before.
            slot.labelKey = -1;
            continue;
        }
        const RosterEntry& entry = entries_[next++];
        slot.entry = entry.thingId;
        // Null when the registry has no such thing or it is of another type; the place then still
        // gets its label but no figure.
        auto* thing = dynamic_cast<cAnimatingThing*>(registry.FindById(static_cast<uint32_t>(entry.thingId)));
        const sRosterPlace& where = RING_LAYOUT[static_cast<size_t>(place)];
        if (thing != nullptr) {
            thing->SetPosition(where.x, where.y, where.z);
            thing->Update(1.0f);
        }
        const bool member = entry.inParty != 0;
        const bool selected = entry.thingId == selected_;
        cInterfaceManager* interface = ScreenInterface();
        // A party member keeps its ring place and a grey name, but cannot be clicked there, and
        // its figure is drawn in the party row instead.
        if (interface != nullptr) interface->ShowObject(slot.hotSpotId, !member);
        SetLightColours(!member && selected);
        const int64_t colour = member ? LABEL_MEMBER : selected ? LABEL_SELECTED : LABEL_OTHER;
        // Thing 25 gives 101 when selected and 102 when not, while thing 26 as a member gives 104,
        // so a change of entry, selection or membership each alters the key. The id is widened
        // first, so the product cannot overflow.
        const int64_t key = int64_t{entry.thingId} * 4 + colour;
        // With no interface the key is left as it was, so the label is made on a later call.
        if (key != slot.labelKey && interface != nullptr) {
            RemoveWidget(slot.labelId);
            const int32_t id = interface->AddString(entry.name.c_str(), RingLabelX(place), RingLabelY(place), 1,
                                                    nullptr, LABEL_WIDTH, LABEL_HEIGHT, 1);
            // A selected name gets no colour call and keeps the one AddString gave it.
            slot.labelId = colour == LABEL_MEMBER    ? ShowColouredText(ShowNewWidget(id), GREY, GREY, GREY)
                           : colour == LABEL_OTHER   ? ShowColouredText(ShowNewWidget(id), BLUE_RED, BLUE_GREEN,
                                                                        BLUE_BLUE)
                                                     : ShowNewWidget(id);
            slot.labelKey = key;
        }
        if (!member && thing != nullptr && drawing) DrawFigure(*thing, false);
    }
    // A member is a single thing: if its entry was on the ring above, it was moved there first,
    // and this loop then moves it to its party place, where it stays.
    for (const RosterPartySlot& slot : party_) {
        if (slot.occupant == -1) continue;
        SetLightColours(slot.occupant == selected_);
        auto* thing = dynamic_cast<cAnimatingThing*>(registry.FindById(static_cast<uint32_t>(slot.occupant)));
        if (thing == nullptr) continue;
        // The place number comes from the slot's address within party_, so the loop variable has
        // to remain a reference; a copy would give a meaningless index.
        const sRosterPlace& where = PARTY_LAYOUT[static_cast<size_t>(&slot - party_.data())];
        thing->SetPosition(where.x, where.y, where.z);
        thing->Update(1.0f);
        if (drawing) DrawFigure(*thing, true);
    }
    if (drawing) {
        device->EndScene();
        if (device->SetViewport(saved) != platform::gfx::RESULT_OK) {
            DebugLog("Error: Couldn't set current viewport to device");
        }
    }
}

// Expects the scene to be begun and the thing's position and the lights to be set already.
// partyPlace only picks the projection; the view is the same for both rows.
void CRoster::DrawFigure(cRenderedThing& thing, bool partyPlace) {
    platform::gfx::RenderDevice* device = ScreenQuadDevice();
    CD3DRenderer* renderer = FigureRenderer();
    if (device == nullptr || renderer == nullptr) return;
    const platform::gfx::ViewportDesc viewport = RosterViewport();
    if (device->SetViewport(viewport) != platform::gfx::RESULT_OK) {
        DebugLog("Error: Couldn't set current viewport to device");
    }
    const platform::gfx::Matrix4x4 identity;
    device->SetTransform(platform::gfx::TransformKind::World, identity);
    device->SetTransform(platform::gfx::TransformKind::View, FigureViewMatrix(FIGURE_TARGET_Z));
    device->SetTransform(platform::gfx::TransformKind::Projection, RosterProjection(partyPlace));
    const platform::gfx::Rect whole{static_cast<int32_t>(viewport.x), static_cast<int32_t>(viewport.y),
                                    static_cast<int32_t>(viewport.x + viewport.width),
                                    static_cast<int32_t>(viewport.y + viewport.height)};
    // Only depth is cleared, to the farthest value, so the background and earlier figures stay
    // visible while this figure is never hidden by the depth of one drawn before it.
    device->Clear(1, &whole, platform::gfx::CLEAR_DEPTH, 0, 1.0f);
    // Kept so that a change made to the mode during drawing does not outlast this call.
    const int32_t lighting = thing.lightingMode;
    thing.alpha = 1.0f;
    thing.PrepareColour(*renderer);
    thing.Draw(*renderer);
    if (auto* holder = dynamic_cast<CBrelActor*>(&thing)) {
        for (sInventory* entry = holder->inventory.get(); entry != nullptr; entry = entry->next.get()) {
            // Draws what the character holds: an equipped item with slotMask 0x40 passes, while
            // one with 0x10, or one not equipped, is skipped.
            if (entry->item == nullptr || entry->equipped == 0 || (entry->slotMask & HAND_SLOTS) == 0) continue;
            entry->item->alpha = 1.0f;
            entry->item->PrepareColour(*renderer);
            entry->item->Draw(*renderer);
        }
    }
    thing.lightingMode = lighting;
}
