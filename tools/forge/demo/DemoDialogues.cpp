#include "tools/forge/demo/DemoDialogues.h"

#include "tools/forge/dialogue/DialogueWriter.h"

namespace forge {
namespace {

constexpr uint8_t ccGOTOREPLY = 51;
constexpr uint8_t ccEND = 57;
constexpr uint8_t ccPUT = 128;
constexpr uint8_t ccSAY = 149;
// The variable "visited" is variable 0.
constexpr uint16_t VISITED = 0;

// The greeting: the game master speaks, the player answers, and the
// variable "visited" remembers the meeting.
ProjectConversation Greeting() {
    ProjectConversation conversation;
    conversation.name = DEMO_GREETING;
    conversation.source = "welcome.cc";
    conversation.desc.headList = {{ccSAY, {Constant(0), Constant(0), Constant(0)}}};
    conversation.desc.startList = {{ccPUT, {Constant(1), Variable(VISITED)}}};
    conversation.desc.npcNodes[0] = {LineDesc{0, {{ccGOTOREPLY, {Node(0)}}}, {}}};
    conversation.desc.replyNodes[0] = {LineDesc{1, {{ccEND, {}}}, {}}, LineDesc{2, {{ccEND, {}}}, {}}};
    conversation.texts = {"Welcome to the demo, travellers. The road ahead is quiet.", "Thank you.",
                          "We will be careful."};
    conversation.desc.voices = {"", "", ""};
    return conversation;
}

ProjectConversation Farewell() {
    ProjectConversation conversation;
    conversation.name = DEMO_FAREWELL;
    conversation.source = "farewell.cc";
    conversation.desc.headList = {{ccSAY, {Constant(0), Constant(0), Constant(0)}}};
    conversation.desc.npcNodes[0] = {LineDesc{0, {{ccEND, {}}}, {}}};
    conversation.texts = {"Safe travels."};
    conversation.desc.voices = {""};
    return conversation;
}

}  // namespace

bool WriteDemoDialogues(std::string_view folder) {
    DialogueProject project;
    project.symbols = {"TheDM"};
    project.conversations = {Greeting(), Farewell()};
    project.otherNames[0] = {NameDesc{DEMO_VISITED_VARIABLE, "visited.cv"}};
    return WriteDialogueProject(folder, project);
}

}  // namespace forge
