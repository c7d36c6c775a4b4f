/*
 * Writes a project with one conversation, loads it and compares the printed dump with the expected
 * text in full. It goes through the writer and the loader first, so the dump shows the loaded
 * structures and a change in any of the three can break the comparison.
 */
#include "tools/forge/dialogue/DialogueDump.h"

#include <gtest/gtest.h>

#include <sstream>

#include "dialogue/DialogueDatabase.h"
#include "tests/support/DialogueScope.h"
#include "tests/support/TempDir.h"
#include "tools/forge/dialogue/DialogueWriter.h"

namespace {

TEST(DialogueDumpTest, PrintsNodesLinesAndDirectivesAsLoaded) {
    testsupport::TempDir folder(true);
    testsupport::DialogueScope dialogues;
    forge::DialogueProject project;
    forge::ProjectConversation talk;
    talk.name = "talk";
    talk.source = "talk.cc";
    forge::LineDesc line{1, {{50, {forge::Node(3)}}}, {}};
    line.items = {forge::LineDesc{0, {{57, {}}}, {}}};
    talk.desc.npcNodes[3] = {line};
    talk.desc.replyNodes[3] = {forge::LineDesc{0, {{221, {forge::Constant(7), forge::Constant(2)}}}, {}}};
    // Operands print as kind and value: a constant has kind 64 and a variable kind 2, hence "64:5
    // 2:12".
    talk.desc.startList = {{128, {forge::Constant(5), forge::Variable(12)}}};
    // Voices share the index of the texts. Text 0 has an empty voice, which leaves two spaces
    // after "voice" in the reply line.
    talk.desc.voices = {"", "hello01"};
    talk.texts = {"Bye.", "Hello."};
    project.conversations = {talk};
    ASSERT_TRUE(forge::WriteDialogueProject(folder.Path(), project));
    ASSERT_EQ(testsupport::LoadDialogueProject(), 0);

    std::ostringstream out;
    forge::DumpConversation(*GetConversation(0), 0, out);
    EXPECT_EQ(out.str(),
              "conversation 0 talk: node 0 phase 0 ended 0, 2 texts, 2 voices\n"
              "  head list\n"
              "  start list\n"
              "    ccPUT 64:5 2:12\n"
              "  node 3\n"
              "    npc text 1 \"Hello.\" voice hello01 enabled 1 done 0\n"
              "      ccGOTO 8:3\n"
              "      item\n"
              "        ccEND\n"
              "    reply text 0 \"Bye.\" voice  enabled 1 done 0\n"
              "      ccSOUND 64:7 64:2\n");
}

}  // namespace
