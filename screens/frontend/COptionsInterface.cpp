/*
 * Runs the settings screen as an edit of a single record. Activate fills record_ and lights the
 * buttons that match it; clicks come back as messages whose sender is a widget id, and
 * HandleMessages looks that id up in the id arrays to change record_. No setting is put in force
 * until Accept saves the record and copies it to the game state, the sound channels and the mouse.
 * The screen does not close itself: accept, cancel and Escape send GAMEMESSAGE_CLOSE to the owner,
 * so SetOwner has to come before Activate, and the owner then has to call Deactivate.
 */
#include "screens/frontend/COptionsInterface.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/SoundTypes.h"
#include "audio/cSoundSystem.h"
#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cFileHandle.h"
#include "core/cInputManager.h"
#include "core/cMessageManager.h"
#include "core/cNetworkSession.h"
#include "core/cSystemServices.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "screens/frontend/ScreenWidgets.h"
#include "ui/cInterfaceManager.h"
#include "ui/cInterfaceObject.h"

namespace {

constexpr const char* OWNER = "COptionsInterface";
constexpr uint32_t BACKGROUND_KEY = 0x8410;
constexpr int32_t SELECTION_SOUND = 9;
// The voice button is the one toggle; the detail buttons and slider steps are of the select kind,
// where Light decides which one of a group is lit.
constexpr int32_t KIND_TOGGLE = 1;
constexpr int32_t KIND_SELECT = 2;
constexpr int32_t LABEL_RED = 214;
constexpr int32_t LABEL_GREEN = 253;
constexpr int32_t LABEL_BLUE = 244;
// Speech has no slider of its own: Accept sets its channel to this level when voice is on and to 0
// when it is off.
constexpr int32_t FULL_SPEECH = 127;
// The packet that gives the host's combat speed to the other machines.
constexpr int32_t COMBAT_SPEED_PACKET = 9;

cSoundSystem* SoundSystem() {
    cSystemServices* services = GetSystemServices();
    return services != nullptr ? services->GetSoundSystem() : nullptr;
}

// Without system services the machine counts as no client, so the combat slider stays free to
// change.
bool IsClientMachine() {
    const cSystemServices* services = GetSystemServices();
    return services != nullptr && services->IsClient();
}

}  // namespace

// The header zero-fills these arrays, but 0 would pass IndexOf as a real widget id. -1 marks a
// place without a widget; the tenth place of the mouse and combat arrays keeps it, since those
// sliders have nine steps.
COptionsInterface::COptionsInterface() {
    soundIds_.fill(-1);
    musicIds_.fill(-1);
    mouseIds_.fill(-1);
    combatIds_.fill(-1);
}

COptionsInterface::~COptionsInterface() { Deactivate(); }

// Reads into a local buffer first, so a missing or short file leaves record_ as it was and
// Activate can fall back to FillFromValuesInForce.
bool COptionsInterface::LoadFile() {
    cFileHandle file;
    if (file.Open(FILE_NAME, "rb") != 0) {
        DebugLog("Can't open options file.\n");
        return false;
    }
    uint8_t bytes[OptionsRecord::SIZE] = {};
    // Items of one byte are asked for, so the result is a byte count and a short file shows up as
    // a smaller number.
    const int read = file.Read(bytes, 1, OptionsRecord::SIZE);
    file.Close();
    if (read != static_cast<int>(OptionsRecord::SIZE) || !ReadOptionsRecord(bytes, record_)) {
        DebugLog("COptionsInterface::LoadFile : Can't read config options structure.");
        return false;
    }
    return true;
}

bool COptionsInterface::SaveFile() const {
    cFileHandle file;
    if (file.Open(WRITE_PATH, "wb") != 0) {
        DebugLog("COptionsInterface::SaveFile : (ERROR) : cannot write %s\n", WRITE_PATH);
        return false;
    }
    const std::vector<uint8_t> bytes = WriteOptionsRecord(record_);
    // The whole record is written as a single item, so a partial write gives 0 and is reported as
    // a failure.
    const bool written = file.Write(bytes.data(), bytes.size(), 1) == 1;
    file.Close();
    return written;
}

// The fallback when the file cannot be read. A part whose source is missing (no game state or no
// sound system) keeps what record_ already held.
void COptionsInterface::FillFromValuesInForce() {
    const sGameState* state = GetGameState();
    if (state != nullptr) {
        record_.figureDetail = state->actorDetail;
        record_.shadowDetail = state->shadowDetail;
        record_.voice = state->voiceFlag;
        record_.combatSpeed = state->combatSpeed;
    }
    if (const cSoundSystem* sound = SoundSystem()) {
        record_.soundVolume = VolumeStepOfLevel(sound->GetChannelVolume(SOUND_CHANNEL_EFFECTS));
        record_.musicVolume = VolumeStepOfLevel(sound->GetChannelVolume(SOUND_CHANNEL_MUSIC));
    }
    // The record counts mouse speed in half units, the inverse of the 0.5 in Accept: a speed of
    // 2.5 becomes 5 here and 2.5 again on accept. The cast drops any finer fraction.
    record_.mouseSpeed = static_cast<int32_t>(GetInputManager().GetMouseSpeed() * 2.0f);
}

void COptionsInterface::Activate() {
    if (active_ != 0) return;
    cInputManager& input = GetInputManager();
    // Saved before the mode is changed, so that Deactivate can put back whatever was in force when
    // the screen opened.
    savedRoutingMode_ = input.GetInputMode();
    input.SetInputMode(INPUTMODE_INTERFACE);
    // An Escape pressed before the screen opened would otherwise be taken by the first Update and
    // cancel the screen at once.
    cInputManager::DiscardEscapePress();
    active_ = 1;
    const sGameState* state = GetGameState();
    const bool client = IsClientMachine();
    const float hostSpeed = state != nullptr ? state->combatSpeed : 0.0f;
    if (!LoadFile()) FillFromValuesInForce();
    // Has to follow the load, because the file holds this machine's own saved speed.
    // shownCombatSpeed_ starts at the same value, so Update redraws the slider only when the
    // host's speed changes later.
    if (client) {
        record_.combatSpeed = hostSpeed;
        shownCombatSpeed_ = hostSpeed;
    }
    CreateWidgets();
    Light(figureIds_, record_.figureDetail);
    Light(shadowIds_, record_.shadowDetail);
    ShowButtonHighlighted(voiceId_, record_.voice != 0);
    Light(soundIds_, record_.soundVolume);
    Light(musicIds_, record_.musicVolume);
    // Mouse speed is kept from 1 up while the buttons are indexed from 0: speed 5 lights button 4.
    // A speed outside 1 to 9 lights none.
    Light(mouseIds_, record_.mouseSpeed - 1);
    ShowCombatSpeed(record_.combatSpeed, client);
}

int32_t COptionsInterface::AddLabel(int32_t text, int32_t x, int32_t y, int32_t tooltip) {
    cInterfaceManager* interface = ScreenInterface();
    if (interface == nullptr) return -1;
    const int32_t id = interface->AddString(ScreenText(text).c_str(), x, y, 0, ScreenText(tooltip).c_str(), 400, 400, 0);
    return ShowColouredText(id, LABEL_RED, LABEL_GREEN, LABEL_BLUE);
}

// Builds one button that reports to this screen with the given code. Several buttons share a code,
// so the handler tells them apart by the widget id returned here, which the caller must store.
// With disabledPicture the normal picture also serves as the disabled one.
int32_t COptionsInterface::AddOption(const char* highlight, const char* normal, bool disabledPicture, int32_t x,
                                     int32_t y, int32_t width, int32_t height, int32_t code, int32_t kind,
                                     const char* tooltip) {
    sScreenButton option;
    option.highlight = highlight;
    option.normal = normal;
    option.disabled = disabledPicture ? normal : nullptr;
    option.x = x;
    option.y = y;
    option.width = width;
    option.height = height;
    option.code = code;
    option.ownerType = ADDRESS_GAME_OPTIONS;
    option.ownerId = ADDRESS_ID;
    option.kind = kind;
    option.clickSound = SELECTION_SOUND;
    const int32_t id = AddScreenButton(option);
    cInterfaceManager* interface = ScreenInterface();
    // The tooltip is set on the finished widget, so a button that could not be found is left
    // without one and its id is still returned.
    if (cInterfaceObject* widget = interface != nullptr ? interface->GetObject(id) : nullptr) widget->SetTooltip(tooltip);
    return id;
}

// Lays out a row of buttons 13 pixels apart and stores their ids in ids, which must have room for
// steps entries. The picture number and the tooltip number can differ: with fromOne, step 0 of the
// mouse slider uses configure_mouse_1b.bmp but its tooltip ends in 0. Step 3 of the sound slider
// uses configure_sound_3b.bmp at x 424 + 39 = 463.
void COptionsInterface::AddSlider(int32_t* ids, int32_t steps, const char* name, bool fromOne, bool offPicture,
                                  bool disabledPicture, int32_t x, int32_t y, int32_t code, int32_t tooltip,
                                  int32_t zeroTooltip) {
    const std::string tip = ScreenText(tooltip);
    for (int32_t step = 0; step < steps; ++step) {
        const int32_t number = fromOne ? step + 1 : step;
        char lit[64];
        char dark[64];
        // The off step has a single picture, used for both states, so lighting it does not change
        // how it looks.
        if (step == 0 && offPicture) {
            std::snprintf(lit, sizeof lit, "configure_%s_off.bmp", name);
            std::snprintf(dark, sizeof dark, "configure_%s_off.bmp", name);
        } else {
            std::snprintf(lit, sizeof lit, "configure_%s_%db.bmp", name, static_cast<int>(number));
            std::snprintf(dark, sizeof dark, "configure_%s_%da.bmp", name, static_cast<int>(number));
        }
        std::string text = tip + " " + std::to_string(step);
        // A negative zeroTooltip means the slider has no special text for its first step, as with
        // the mouse.
        if (step == 0 && zeroTooltip >= 0) text = ScreenText(zeroTooltip);
        ids[step] = AddOption(lit, dark, disabledPicture, x + 13 * step, y, 13, 21, code, KIND_SELECT, text.c_str());
    }
}

void COptionsInterface::CreateWidgets() {
    backgroundId_ = AddScreenArt(OWNER, "configure.bmp", 158, 48, 486, 552, BACKGROUND_KEY);
    titleId_ = AddScreenTitle(306, 96, 2);
    acceptId_ = AddAcceptButton({"configure_accept_in.bmp", "configure_accept_out.bmp", 273, 501, 126, 75,
                                 ADDRESS_GAME_OPTIONS, ADDRESS_ID});
    // This button is addressed to the owner, not to this screen, so a cancel never passes through
    // HandleMessages. The address is fixed when the button is made; a later SetOwner would change
    // only where Accept and Escape post.
    cancelId_ = AddCancelButton({"configure_cancel_in.bmp", "configure_cancel_out.bmp", 410, 499, 127, 77, ownerType_,
                                 ownerId_});

    figureLabelId_ = AddLabel(347, 227, 223, 904);
    const char* const levels[3] = {"low", "med", "high"};
    const int32_t figureX[3] = {455, 482, 514};
    const int32_t figureY[3] = {221, 217, 212};
    const int32_t figureW[3] = {21, 28, 33};
    const int32_t figureH[3] = {19, 24, 30};
    // The index is also the detail value stored in the record and the offset of the tooltip: i = 1
    // gives configure_actor_medOn.bmp, text 906 and figureDetail 1. Reordering levels would change
    // what saved files mean.
    for (size_t i = 0; i < 3; ++i) {
        const std::string on = std::string("configure_actor_") + levels[i] + "On.bmp";
        const std::string out = std::string("configure_actor_") + levels[i] + "out.bmp";
        figureIds_[i] = AddOption(on.c_str(), out.c_str(), true, figureX[i], figureY[i], figureW[i], figureH[i],
                                  GAMEMESSAGE_OPTION_ACTOR_DETAIL, KIND_SELECT,
                                  ScreenText(905 + static_cast<int32_t>(i)).c_str());
    }
    shadowLabelId_ = AddLabel(348, 217, 270, 908);
    const int32_t shadowX[3] = {469, 499, 531};
    const int32_t shadowY[3] = {266, 263, 259};
    const int32_t shadowW[3] = {22, 27, 33};
    const int32_t shadowH[3] = {19, 24, 29};
    for (size_t i = 0; i < 3; ++i) {
        const std::string on = std::string("configure_shadow_") + levels[i] + "On.bmp";
        const std::string out = std::string("configure_shadow_") + levels[i] + "out.bmp";
        shadowIds_[i] = AddOption(on.c_str(), out.c_str(), false, shadowX[i], shadowY[i], shadowW[i], shadowH[i],
                                  GAMEMESSAGE_OPTION_SHADOW_DETAIL, KIND_SELECT,
                                  ScreenText(909 + static_cast<int32_t>(i)).c_str());
    }
    voiceLabelId_ = AddLabel(346, 263, 178, 912);
    voiceId_ = AddOption("configure_voice_on.bmp", "configure_voice_out.bmp", true, 437, 169, 33, 30,
                         GAMEMESSAGE_OPTION_VOICE, KIND_TOGGLE, ScreenText(913).c_str());
    soundLabelId_ = AddLabel(350, 225, 366, 914);
    AddSlider(soundIds_.data(), VOLUME_STEPS, "sound", false, true, false, 424, 361, GAMEMESSAGE_OPTION_SOUND_VOLUME,
              915, 916);
    musicLabelId_ = AddLabel(351, 240, 415, 917);
    AddSlider(musicIds_.data(), VOLUME_STEPS, "music", false, true, false, 415, 410, GAMEMESSAGE_OPTION_MUSIC_VOLUME,
              918, 919);
    mouseLabelId_ = AddLabel(352, 264, 463, 920);
    AddSlider(mouseIds_.data(), SPEED_STEPS, "mouse", true, false, false, 406, 458, GAMEMESSAGE_OPTION_MOUSE_SPEED, 921,
              -1);
    combatLabelId_ = AddLabel(349, 219, 318, 922);
    AddSlider(combatIds_.data(), SPEED_STEPS, "combat", true, false, true, 445, 313, GAMEMESSAGE_OPTION_FIGHT_SLIDER,
              923, 924);
}

// Sets every button of the group, so the one lit before goes dark without being remembered. An
// index outside the array, such as -1, leaves the whole group dark.
template <size_t N>
void COptionsInterface::Light(const std::array<int32_t, N>& ids, int32_t chosen) {
    for (size_t i = 0; i < N; ++i) ShowButtonHighlighted(ids[i], static_cast<int32_t>(i) == chosen);
}

// Finds which button of a group sent a message; -1 when none did. Unused places hold -1 and are
// skipped, so a message with sender -1 cannot match one of them.
template <size_t N>
int32_t COptionsInterface::IndexOf(const std::array<int32_t, N>& ids, int32_t id) {
    for (size_t i = 0; i < N; ++i) {
        if (ids[i] >= 0 && ids[i] == id) return static_cast<int32_t>(i);
    }
    return -1;
}

// The speed is a float but the steps are whole, so 3.7 lights step 3. With onlyThatStep the lit
// step is enabled and the others disabled; when the host goes from 3 to 5, step 5 is enabled again
// and step 3 disabled.
void COptionsInterface::ShowCombatSpeed(float speed, bool onlyThatStep) {
    const auto step = static_cast<int32_t>(speed);
    Light(combatIds_, step);
    if (!onlyThatStep) return;
    for (int32_t i = 0; i < SPEED_STEPS; ++i) SetButtonDisabled(combatIds_[static_cast<size_t>(i)], i != step);
}

void COptionsInterface::Deactivate() {
    if (active_ == 0) return;
    GetInputManager().SetInputMode(savedRoutingMode_);
    active_ = 0;
    for (int32_t* id : {&backgroundId_, &titleId_, &acceptId_, &cancelId_, &figureLabelId_, &shadowLabelId_,
                        &voiceLabelId_, &voiceId_, &soundLabelId_, &musicLabelId_, &mouseLabelId_, &combatLabelId_}) {
        RemoveWidget(*id);
    }
    // The three-place and ten-place arrays are different types and cannot share one braced list,
    // hence two loops.
    for (auto* ids : {&figureIds_, &shadowIds_}) {
        for (int32_t& id : *ids) RemoveWidget(id);
    }
    for (auto* ids : {&soundIds_, &musicIds_, &mouseIds_, &combatIds_}) {
        for (int32_t& id : *ids) RemoveWidget(id);
    }
}

void COptionsInterface::Update() {
    if (active_ == 0) return;
    HandleMessages();
    // Checked again in case the screen was closed while its messages were handled; the widgets
    // would be gone by now.
    if (active_ == 0) return;
    // Escape cancels, as the cancel button does: the owner closes the screen
    // and nothing is written or applied.
    if (cInputManager::TakeEscapePress()) {
        PostScreenMessage(ADDRESS_GAME_OPTIONS, ADDRESS_ID, ownerType_, ownerId_, GAMEMESSAGE_CLOSE);
        return;
    }
    if (!IsClientMachine()) return;
    const sGameState* state = GetGameState();
    // Both the record and the slider follow the host, so an accept on a client stores and applies
    // the host's speed, not an older one.
    if (state != nullptr && state->combatSpeed != shownCombatSpeed_) {
        shownCombatSpeed_ = state->combatSpeed;
        record_.combatSpeed = state->combatSpeed;
        ShowCombatSpeed(shownCombatSpeed_, true);
    }
}

void COptionsInterface::HandleMessages() {
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    sGameMessage message;
    // Takes messages until the queue has none left for this address. Each case changes only
    // record_ and the lights; a sender that belongs to no button of the group is ignored.
    while (queue->GetMessage(message, ADDRESS_GAME_OPTIONS, ADDRESS_ID) != GAMEMESSAGE_NONE) {
        const int32_t sender = message.senderId;
        switch (message.code) {
            case GAMEMESSAGE_OPTION_ACTOR_DETAIL:
                if (const int32_t i = IndexOf(figureIds_, sender); i >= 0) {
                    Light(figureIds_, i);
                    record_.figureDetail = i;
                }
                break;
            case GAMEMESSAGE_OPTION_SHADOW_DETAIL:
                if (const int32_t i = IndexOf(shadowIds_, sender); i >= 0) {
                    Light(shadowIds_, i);
                    record_.shadowDetail = i;
                }
                break;
            case GAMEMESSAGE_OPTION_SOUND_VOLUME:
                if (const int32_t i = IndexOf(soundIds_, sender); i >= 0) {
                    Light(soundIds_, i);
                    record_.soundVolume = i;
                }
                break;
            case GAMEMESSAGE_OPTION_MUSIC_VOLUME:
                if (const int32_t i = IndexOf(musicIds_, sender); i >= 0) {
                    Light(musicIds_, i);
                    record_.musicVolume = i;
                }
                break;
            case GAMEMESSAGE_OPTION_MOUSE_SPEED:
                // The array has one place more than the slider has steps, so the index is also
                // held below SPEED_STEPS, which keeps the stored speed within 1 to 9.
                if (const int32_t i = IndexOf(mouseIds_, sender); i >= 0 && i < SPEED_STEPS) {
                    Light(mouseIds_, i);
                    record_.mouseSpeed = i + 1;
                }
                break;
            case GAMEMESSAGE_OPTION_FIGHT_SLIDER:
                if (const int32_t i = IndexOf(combatIds_, sender); i >= 0 && i < SPEED_STEPS) {
                    Light(combatIds_, i);
                    // Unlike mouse speed, combat speed is the button index itself, from 0 to 8.
                    record_.combatSpeed = static_cast<float>(i);
                }
                break;
            case GAMEMESSAGE_OPTION_VOICE:
                record_.voice = record_.voice != 0 ? 0 : 1;
                break;
            case GAMEMESSAGE_ACCEPT:
                Accept();
                break;
            default:
                break;
        }
    }
}

void COptionsInterface::Accept() {
    // The result is not used: the chosen values take effect for this run even if the file cannot
    // be written.
    SaveFile();
    sGameState* state = GetGameState();
    if (state != nullptr) {
        state->actorDetail = record_.figureDetail;
        state->shadowDetail = record_.shadowDetail;
        state->voiceFlag = record_.voice != 0 ? 1 : 0;
        state->combatSpeed = record_.combatSpeed;
    }
    if (cSoundSystem* sound = SoundSystem()) {
        sound->SetChannelVolume(SOUND_CHANNEL_EFFECTS, VolumeLevelOfStep(record_.soundVolume));
        sound->SetChannelVolume(SOUND_CHANNEL_MUSIC, VolumeLevelOfStep(record_.musicVolume));
        sound->SetChannelVolume(SOUND_CHANNEL_SPEECH, record_.voice != 0 ? FULL_SPEECH : 0);
    }
    GetInputManager().SetMouseSpeed(static_cast<float>(record_.mouseSpeed) * 0.5f);
    // Only asks the owner to close; the screen stays active and record_ stays valid for the
    // network send below.
    PostScreenMessage(ADDRESS_GAME_OPTIONS, ADDRESS_ID, ownerType_, ownerId_, GAMEMESSAGE_CLOSE);
    cSystemServices* services = GetSystemServices();
    // Only the server of a network game sends its combat speed. It travels as decimal text without
    // a terminating zero: speed 5.0 is sent as the single character "5".
    if (state != nullptr && state->networkGame != 0 && services != nullptr && services->IsServer()) {
        if (cNetworkSession* session = services->GetNetworkSession()) {
            const std::string text = std::to_string(static_cast<int32_t>(record_.combatSpeed));
            session->Send(COMBAT_SPEED_PACKET, 0, -1, text.data(), static_cast<uint32_t>(text.size()));
        }
    }
}
