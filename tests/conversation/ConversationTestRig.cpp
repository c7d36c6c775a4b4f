/*
 * Plays whole conversations in a test without a player. The constructor points the game's global
 * services at members of the rig and the destructor takes them away again; between the two, a test
 * loads a project and starts a conversation. Each frame the conversation pumps then calls back
 * into the rig, which records the visible text boxes and posts the message that the next step of
 * the script stands for.
 */
#include "tests/conversation/ConversationTestRig.h"

#include "audio/cSoundPackage.h"
#include "conversation/ConversationEngine.h"
#include "conversation/DirectiveInterpreter.h"
#include "conversation/GameDirectives.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/SystemTime.h"
#include "core/cSystemServices.h"
#include "dialogue/DialogueVariables.h"
#include "dialogue/ScriptDebug.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/audio/WavWriter.h"
#include "ui/cInterfaceDialogBox.h"
#include "world/CLevel.h"

namespace conversationtest {

// Frames count from 1 and the callback still runs in the last one. With a limit of 3 the calls
// return true, true, false, which bounds a script whose box never appears.
bool ScriptedHost::PumpFrame(uint32_t) {
    StampSystemTime();
    ++frames;
    if (onFrame) onFrame(frames);
    return frames < frameLimit;
}

ConversationRig::ConversationRig() {
    InstallGameDirectives();
    platform::audio::SetAudioDevice(&device);
    sound = std::make_unique<cSoundSystem>();
    sound->Init("Data\\Sound\\Redist");
    services.soundSystem = sound.get();
    SetSystemServices(&services);
    SetInterfaceManager(&interface);
    EXPECT_TRUE(world.GetLevel().Init(&world));
    game.state.world = &world;
    game.state.gameMaster = &master;
    game.state.gameMode = GAME_MODE_PLAY;
    SetConversationHost(&host);
    // The callback holds this rig's address, so the rig must stay where it is while the host is
    // installed.
    host.onFrame = [this](int frame) { Play(frame); };
    StampSystemTime();
}

ConversationRig::~ConversationRig() {
    // The globals point at members, so they are cleared here, while the members still exist. The
    // host goes first, and the sound system is destroyed before its device is withdrawn.
    SetConversationHost(nullptr);
    ResetDirectiveInterpreter();
    ResetConversationEngine();
    SetScriptDebug(false);
    game.state.world = nullptr;
    game.state.gameMaster = nullptr;
    SetInterfaceManager(nullptr);
    SetSystemServices(nullptr);
    sound.reset();
    platform::audio::SetAudioDevice(nullptr);
}

void ConversationRig::Load(std::vector<forge::ProjectConversation> conversations,
                           std::vector<forge::NameDesc> variables,
                           std::array<std::vector<forge::NameDesc>, 7> otherNames) {
    forge::DialogueProject project;
    // Speakers are given as positions in this list, so 1 is "Guard". Reordering it changes who
    // speaks in the tests.
    project.symbols = {"TheDM", "Guard", "nmargate", "dm"};
    project.conversations = std::move(conversations);
    project.otherNames = std::move(otherNames);
    // A non-empty variables list replaces otherNames[0]; an empty one leaves what the caller put
    // there.
    if (!variables.empty()) project.otherNames[0] = std::move(variables);
    // A failing ASSERT only leaves Load, and the calling test goes on.
    ASSERT_TRUE(forge::WriteDialogueProject(".", project));
    ASSERT_EQ(testsupport::LoadDialogueProject(), 0);
}

forge::ProjectConversation ConversationRig::Conversation(const std::string& name, uint16_t speaker) {
    forge::ProjectConversation conversation;
    conversation.name = name;
    conversation.source = name + ".cc";
    // The head list names the speaker in operand 2 of a directive that does
    // nothing (opcode 58 has six operands).
    conversation.desc.headList = {{58,
                                   {forge::Constant(0), forge::Constant(0), forge::Constant(speaker),
                                    forge::Constant(0), forge::Constant(0), forge::Constant(0)}}};
    return conversation;
}

uint16_t& ConversationRig::Var(int number) { return GetDialogueVariables()[number]; }

std::vector<SeenBox> ConversationRig::Boxes() const {
    std::vector<SeenBox> boxes;
    for (int i = 0; i < GetTextBoxCount(); ++i) {
        const sTextBox* box = GetTextBox(i);
        auto* widget = dynamic_cast<cInterfaceDialogBox*>(interface.GetObject(box->widgetId));
        // Boxes without a dialog box widget are left out, so the result can be shorter than
        // GetTextBoxCount().
        if (widget == nullptr) continue;
        boxes.push_back(SeenBox{widget->GetText(), box->reply, widget->GetTargetX(), widget->GetTargetY(),
                                widget->GetTextLabel().GetColour()});
    }
    return boxes;
}

void ConversationRig::WriteSound(const std::string& name) {
    ASSERT_TRUE(forge::WriteFile(dir.File("Data/Sound/" + name),
                                 forge::BuildPcmWav(1, 22050, forge::SineTone(22050, 22050, 440.0f, 1))));
}

// Handles at most one step a frame. If the box a step needs isn't there yet, it returns without
// advancing and the same step is tried in the next frame.
void ConversationRig::Play(int) {
    if (next_ >= script_.size()) return;
    const std::string& step = script_[next_];
    // Taken before any message is posted, so it shows what the player would have been answering.
    const std::vector<SeenBox> boxes = Boxes();
    sound->UpdateAll();
    const bool voice = GetVoicePackage() != nullptr && GetVoicePackage()->IsPlaying(GetVoiceSlot());
    int playing = 0;
    for (int32_t slot = 0; GetVoicePackage() != nullptr && slot < GetVoicePackage()->GetCount(); ++slot) {
        if (GetVoicePackage()->IsPlaying(slot)) ++playing;
    }
    if (step == "continue") {
        bool npcBox = false;
        for (const SeenBox& box : boxes) npcBox = npcBox || box.reply == -1;
        if (!npcBox) return;
        // Only "continue" records the sounds; the other steps add to seen alone. After "continue",
        // "choose 0", "continue", the last step is seen[2] but voicePlaying[1].
        seen.push_back(boxes);
        voicePlaying.push_back(voice);
        soundsPlaying.push_back(playing);
        messages.queue.PostMessage(ADDRESS_INPUT_MANAGER, 0, ADDRESS_CONVERSATION, 0, GAMEMESSAGE_DIALOG_CONTINUE, 0, 0,
                                   0, 0, 0, 0, 0, false, 0, 0, 0, 0, 0);
    } else if (step.rfind("choose ", 0) == 0) {
        const int32_t reply = std::stoi(step.substr(7));
        int32_t widget = -1;
        for (int i = 0; i < GetTextBoxCount(); ++i) {
            if (GetTextBox(i)->reply == reply) widget = GetTextBox(i)->widgetId;
        }
        if (widget < 0) return;
        seen.push_back(boxes);
        // The choice is identified by the widget that sends it, not by the reply number, hence the
        // search above.
        messages.queue.PostMessage(ADDRESS_INTERFACE, widget, ADDRESS_CONVERSATION, 0, GAMEMESSAGE_DIALOG_CHOICE, 0, 0,
                                   0, 0, 0, 0, 0, false, 0, 0, 0, 0, 0);
    } else {
        // "leave <code>": the game is loaded or every window closed.
        seen.push_back(boxes);
        // Any step that is not one of the two above ends up here and doesn't wait for a box. The
        // code starts after the six characters of "leave ", and std::stoi throws if no number is
        // there.
        messages.queue.PostMessage(ADDRESS_GAME, 0, ADDRESS_CONVERSATION, 0, std::stoi(step.substr(6)), 0, 0, 0, 0, 0,
                                   0, 0, false, 0, 0, 0, 0, 0);
    }
    ++next_;
}

}  // namespace conversationtest
