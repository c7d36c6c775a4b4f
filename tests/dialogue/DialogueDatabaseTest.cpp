/*
 * Writes small dialogue projects into a temporary folder with the forge writer, loads them with
 * LoadDialogueProject and checks what can then be looked up by slot, table or symbol index.
 * Several tests change the project before it is written, or its files afterwards, and compare the
 * number of failures the load returns with the conversations left in their slots and the lines in
 * the log. Loaded conversations, name tables and symbols are global state, which is why the
 * fixture and the longer case loops hold a dialogue scope. Other tests hand raw bytes straight to
 * the table readers.
 */
#include "dialogue/DialogueDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dialogue/ConversationTables.h"
#include "dialogue/DialogueVariables.h"
#include "tests/support/DialogueScope.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/dialogue/DialogueWriter.h"

namespace {

// Builds a conversation with one head directive, one NPC line in node 0, and one text and one
// voice that share the line's index 0. The third operand of the head directive is an index into
// the project's symbols: speaker 1 makes GetConversationSpeaker return "guardian".
forge::ProjectConversation Conversation(const std::string& name, uint16_t speaker = 0) {
    forge::ProjectConversation conversation;
    conversation.name = name;
    conversation.source = name + ".cc";
    conversation.desc.headList = {{149, {forge::Constant(0), forge::Constant(0), forge::Constant(speaker)}}};
    conversation.desc.npcNodes[0] = {forge::LineDesc{0, {}, {}}};
    conversation.desc.voices = {name + "_v0"};
    conversation.texts = {name + " speaks."};
    return conversation;
}

// Slots follow the order of this list: intro is 0, gate is 1 and cellar is 2. Damaging gate
// therefore leaves a neighbour on both sides to show that the load went on past it.
forge::DialogueProject ThreeConversations(bool database) {
    forge::DialogueProject project;
    project.symbols = {"BARKEEPER", "guardian"};
    project.conversations = {Conversation("intro"), Conversation("gate", 1), Conversation("cellar")};
    project.otherNames[0] = {{"gold", ""}, {"visited", ""}};
    project.database = database;
    return project;
}

class DialogueDatabaseTest : public testing::Test {
protected:
    std::string Dialogue(const std::string& name) const { return folder_.File("data/dialogue/" + name); }

    // Members are destroyed in reverse order of declaration, so the dialogue scope ends while the
    // folder still exists.
    testsupport::TempDir folder_{true};
    testsupport::DialogueScope dialogues_;
};

// Two characters are cut from the end and a suffix is added to the rest: "test.cc" leaves "test.",
// and "test." plus "cv" gives "test.cv". The expected names stand in the order of the DialogueFile
// values, because the loop casts its index to that type.
TEST_F(DialogueDatabaseTest, FileNamesReplaceTheLastTwoCharactersOfTheBaseName) {
    Build_Dialogue_File_Names("test.cc");
    const char* expected[DIALOGUE_FILE_COUNT] = {"test.ccz", "test.ccs", "test.cd", "test.cv", "test.ck",
                                                 "test.cw",  "test.cl",  "test.cj", "test.cs", "test.cf"};
    for (int file = 0; file < DIALOGUE_FILE_COUNT; ++file) {
        EXPECT_EQ(GetDialogueFileName(static_cast<DialogueFile>(file)), expected[file]) << file;
    }
    // With fewer than two characters there is nothing to cut. The name must come back empty, not
    // as the one left over from "test.cc".
    Build_Dialogue_File_Names("x");
    EXPECT_EQ(GetDialogueFileName(DIALOGUE_FILE_CONVERSATION_NAMES), "");
    // The count is one past the last valid file, so it stands for an index out of range.
    EXPECT_EQ(GetDialogueFileName(DIALOGUE_FILE_COUNT), "");
}

// The database counts only when all.db and all.idx are both there. With either one gone the loader
// turns to single files, which a database project does not write, so all three conversations fail
// and the load returns 3.
TEST_F(DialogueDatabaseTest, ConversationsComeFromTheDatabaseOrTheirOwnFiles) {
    struct Case {
        const char* what;
        bool database;
        // Files removed after writing.
        std::vector<std::string> removed;
        int32_t failures;
    };
    const Case cases[] = {
        {"database and index", true, {}, 0},
        {"single files", false, {}, 0},
        {"only the database: single files are read", true, {"all.idx"}, 3},
        {"only the index: single files are read", true, {"all.db"}, 3},
    };
    for (const Case& c : cases) {
        // A load leaves conversations that are already in their slots alone, so slots filled by an
        // earlier case would hide the failures of a later one.
        testsupport::DialogueScope scope;
        // Single files written by the second case would otherwise still be found by the third and
        // fourth, which would then return 0 instead of 3.
        std::filesystem::remove_all(folder_.File("data"));
        ASSERT_TRUE(forge::WriteDialogueProject(folder_.Path(), ThreeConversations(c.database))) << c.what;
        for (const std::string& name : c.removed) std::filesystem::remove(Dialogue(name));
        testsupport::LogCapture log;
        EXPECT_EQ(testsupport::LoadDialogueProject(), c.failures) << c.what;
        if (c.failures != 0) {
            EXPECT_TRUE(log.Contains("unable to open intro.all")) << c.what;
            continue;
        }
        // Asserted before the slots are dereferenced below; an empty one ends the test here
        // instead of crashing it.
        for (int32_t slot = 0; slot < 3; ++slot) ASSERT_NE(GetConversation(slot), nullptr) << c.what;
        EXPECT_STREQ(GetConversation(1)->name, "gate");
        EXPECT_EQ(GetConversation(1)->texts, std::vector<std::string>{"gate speaks."});
        EXPECT_EQ(GetConversation(1)->voices, std::vector<std::string>{"gate_v0"});
        EXPECT_EQ(GetConversation(3), nullptr);
        EXPECT_EQ(GetConversationSpeaker(1), "guardian");
        // Speaker names are cut to eight characters: "BARKEEPER" has nine and loses its last
        // letter, while "guardian" has exactly eight and stays whole.
        EXPECT_EQ(GetConversationSpeaker(0), "BARKEEPE");
    }
}

// An empty slot is not a failure: the load returns 0 and the slots after it keep their numbers.
TEST_F(DialogueDatabaseTest, SlotsTheProjectKeepsEmptyAreFoundButNotLoaded) {
    forge::DialogueProject project = ThreeConversations(true);
    // The source ending "ccg" in place of "cc" is what marks the slot as kept empty; the
    // conversation's name stays in the table.
    project.conversations[1].source = "gate.ccg";
    ASSERT_TRUE(forge::WriteDialogueProject(folder_.Path(), project));
    EXPECT_EQ(testsupport::LoadDialogueProject(), 0);
    EXPECT_NE(GetConversation(0), nullptr);
    EXPECT_EQ(GetConversation(1), nullptr);
    EXPECT_NE(GetConversation(2), nullptr);
    // The lookup goes by the name table and ignores case, so it finds slot 1 although no
    // conversation is loaded there.
    EXPECT_EQ(Find_Conversation("GATE"), 1);
}

// One broken conversation costs one failure and leaves its neighbours loaded. Only missing texts
// let the broken conversation itself stay in its slot.
TEST_F(DialogueDatabaseTest, BrokenConversationsFailAndLeaveTheirSlotEmpty) {
    struct Case {
        const char* what;
        // Changes the project before it is written. Null means that the damage is done to the
        // written files instead. The lambdas capture nothing, which is what lets them convert to
        // this plain function pointer.
        void (*damage)(forge::DialogueProject& project, const std::string& folder);
        const char* logged;
        bool keptWithoutTexts;
    };
    const Case cases[] = {
        {"a node of more lines than a save can count",
         [](forge::DialogueProject& project, const std::string&) {
             project.conversations[1].desc.replyNodes[2].assign(255, forge::LineDesc{0, {}, {}});
         },
         "gate reply node 2 has 255 lines", false},
        {"missing from the index",
         [](forge::DialogueProject& project, const std::string&) { project.conversations[1].name = "gate2"; },
         "gate.all is not in the dialogue database", false},
        {"more than 750 voices",
         [](forge::DialogueProject& project, const std::string&) {
             // One voice above the limit of 750.
             project.conversations[1].desc.voices.assign(751, "v");
         },
         "more than 750 lines", false},
        {"no companion text file", nullptr, "unable to open the texts of gate.all", true},
    };
    for (const Case& c : cases) {
        testsupport::DialogueScope scope;
        std::filesystem::remove_all(folder_.File("data"));
        forge::DialogueProject project = ThreeConversations(true);
        if (c.damage != nullptr) c.damage(project, folder_.Path());
        ASSERT_TRUE(forge::WriteDialogueProject(folder_.Path(), project)) << c.what;
        // This has to follow the write, which creates the file.
        if (c.damage == nullptr) std::filesystem::remove(Dialogue("gate.zrn"));
        // The writer takes both the index and the name table from the project, so a renamed
        // conversation would agree with itself and load. Writing the name table again with the old
        // name makes the two differ.
        if (project.conversations[1].name == "gate2") {
            // The index names the record "gate2.all"; the name table names "gate".
            ASSERT_TRUE(forge::WriteFile(Dialogue("test.cd"),
                                         forge::BuildNameTable({{"intro", ""}, {"gate", ""}, {"cellar", ""}})));
        }
        testsupport::LogCapture log;
        // The result is 1 for the missing texts as well, even though that conversation is kept.
        EXPECT_EQ(testsupport::LoadDialogueProject(), 1) << c.what;
        EXPECT_TRUE(log.Contains(c.logged)) << c.what;
        EXPECT_NE(GetConversation(0), nullptr) << c.what;
        EXPECT_NE(GetConversation(2), nullptr) << c.what;
        if (c.keptWithoutTexts) {
            ASSERT_NE(GetConversation(1), nullptr) << c.what;
            EXPECT_TRUE(GetConversation(1)->texts.empty());
            // Without its text file the conversation has no voices either, although the project
            // gave it one.
            EXPECT_TRUE(GetConversation(1)->voices.empty());
        } else {
            EXPECT_EQ(GetConversation(1), nullptr) << c.what;
        }
    }
}

// A list that ends at a bad opcode is reported and the conversation kept:
// one such list no longer fails the whole load, and with it a level change.
TEST_F(DialogueDatabaseTest, ABadOpcodeInALineKeepsTheConversationAndTheLoad) {
    testsupport::DialogueScope scope;
    forge::DialogueProject project = ThreeConversations(true);
    // Opcode 7 is below 50, the lowest opcode a directive list accepts. It is the only directive
    // of the line, so the list ends before anything is kept.
    project.conversations[1].desc.replyNodes[2] = {forge::LineDesc{0, {{7, {}}}, {}}};
    ASSERT_TRUE(forge::WriteDialogueProject(folder_.Path(), project));
    testsupport::LogCapture log;
    // The bad opcode shows up in the log alone and is not counted as a failure.
    EXPECT_EQ(testsupport::LoadDialogueProject(), 0);
    EXPECT_TRUE(log.Contains("opcode 7"));
    EXPECT_TRUE(log.Contains("a directive list of gate reply node 2 ends at a bad opcode"));
    ASSERT_NE(GetConversation(1), nullptr);
    // The line itself survives the loss of its directives.
    EXPECT_NE(GetConversation(1)->replyLines[2], nullptr);
}

// A name is refused for pointing out of data/dialogue, not because nothing is found there: a
// well-formed record and its text file are waiting at the place it leads to.
TEST_F(DialogueDatabaseTest, ConversationNamesThatLeaveTheDialogueFolderAreRefused) {
    forge::DialogueProject project = ThreeConversations(false);
    ASSERT_TRUE(forge::WriteDialogueProject(folder_.Path(), project));
    ASSERT_TRUE(forge::WriteFile(folder_.File("data/escape.all"), forge::BuildConversationRecord(project.conversations[0].desc)));
    ASSERT_TRUE(forge::WriteTextFile(folder_.File("data/escape.zrn"), "0\tout\n"));
    // Seen from data/dialogue, "../escape" leads to data/escape. The new table replaces the three
    // names of the project with this one, so a single refusal makes the load return 1.
    ASSERT_TRUE(forge::WriteFile(Dialogue("test.cd"), forge::BuildNameTable({{"../escape", ""}})));
    testsupport::LogCapture log;
    EXPECT_EQ(testsupport::LoadDialogueProject(), 1);
    EXPECT_EQ(GetConversation(0), nullptr);
    EXPECT_TRUE(log.Contains("refused file name"));
}

TEST_F(DialogueDatabaseTest, ReloadingLeavesLoadedConversationsAsTheyAre) {
    ASSERT_TRUE(forge::WriteDialogueProject(folder_.Path(), ThreeConversations(true)));
    ASSERT_EQ(testsupport::LoadDialogueProject(), 0);
    sConversation* gate = GetConversation(1);
    // A mark that a freshly read conversation would not carry. Together with the unchanged pointer
    // it shows that the second load neither replaced nor reset the object.
    gate->node = 7;
    ASSERT_EQ(testsupport::LoadDialogueProject(), 0);
    EXPECT_EQ(GetConversation(1), gate);
    EXPECT_EQ(gate->node, 7);
    // This destroys the conversation, so gate must not be dereferenced from here on; only the slot
    // is looked at.
    Free_All_Dialogues();
    EXPECT_EQ(GetConversation(1), nullptr);
}

// A table of exactly 1,500 records loads without failure. One more makes the call return 1, yet
// the table still holds 1,500, so a caller can have a usable table together with a failure.
TEST_F(DialogueDatabaseTest, NameTablesHoldAtMost1500Records) {
    std::vector<forge::NameDesc> names;
    for (int i = 0; i < 1500; ++i) names.push_back({"n" + std::to_string(i), "s"});
    ASSERT_TRUE(forge::WriteFile(Dialogue("names.cv"), forge::BuildNameTable(names)));
    std::unique_ptr<sDialogueNameTable> table;
    EXPECT_EQ(Load_Name_Table("names.cv", table), 0);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->names.size(), 1500u);
    // Index 1499 is the last one allowed, so the limit does not cost the final record.
    EXPECT_EQ(table->names[1499].first, "n1499");
    EXPECT_EQ(table->names[1499].second, "s");

    names.push_back({"extra", ""});
    ASSERT_TRUE(forge::WriteFile(Dialogue("names.cv"), forge::BuildNameTable(names)));
    testsupport::LogCapture log;
    EXPECT_EQ(Load_Name_Table("names.cv", table), 1);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->names.size(), 1500u);
    EXPECT_EQ(Load_Name_Table("missing.cv", table), 1);
    // A file that cannot be opened clears the caller's table, unlike one that is too long.
    EXPECT_EQ(table, nullptr);
}

// A record is two zero-terminated names and one spare byte. Whatever the end of the file cuts off
// is taken as ended there, and the reader still returns 0. "abc" alone gives the first name "abc"
// and an empty second name.
TEST_F(DialogueDatabaseTest, NameTableRecordsCutOffByTheEndOfTheFileEndThere) {
    struct Case {
        const char* what;
        // The cases with zero bytes inside pass an explicit length, since a string built from a
        // plain literal would stop at the first zero.
        std::string bytes;
        std::vector<std::pair<std::string, std::string>> names;
    };
    const Case cases[] = {
        {"whole records", std::string("a\0b\0x", 5) + std::string("c\0d\0y", 5), {{"a", "b"}, {"c", "d"}}},
        {"no spare byte", std::string("a\0b\0", 4), {{"a", "b"}}},
        {"no second name", std::string("a\0b", 3), {{"a", "b"}}},
        {"no terminator at all", "abc", {{"abc", ""}}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        sDialogueNameTable table;
        const auto* data = reinterpret_cast<const uint8_t*>(c.bytes.data());
        EXPECT_EQ(ReadNameTable(std::span<const uint8_t>(data, c.bytes.size()), table), 0) << c.what;
        // The sizes have to match before the loop below may index both lists.
        ASSERT_EQ(table.names.size(), c.names.size()) << c.what;
        for (size_t i = 0; i < c.names.size(); ++i) {
            EXPECT_EQ(table.names[i].first, c.names[i].first) << c.what;
            EXPECT_EQ(table.names[i].second, c.names[i].second) << c.what;
        }
    }
}

// The count and the names come from separate buffers, and the count decides how many names are
// read. A count of 2 ignores the third name; a count of 4 runs out of names, returns 1 and keeps
// the three it found.
TEST_F(DialogueDatabaseTest, TheSymbolTableReadsItsCountOfRecords) {
    const std::vector<uint8_t> symbols = forge::BuildSymbolFile({"one", "two", "three"});
    struct Case {
        uint16_t count;
        int32_t result;
        int kept;
    };
    // The order matters: the last case leaves three symbols behind, and the lookups after the loop
    // rely on them.
    const Case cases[] = {{3, 0, 3}, {2, 0, 2}, {0, 0, 0}, {4, 1, 3}};
    for (const Case& c : cases) {
        testsupport::LogCapture log;
        EXPECT_EQ(ReadSymbolTable(forge::BuildSymbolCount(c.count), symbols), c.result) << c.count;
        EXPECT_EQ(GetSymbolCount(), c.kept) << c.count;
    }
    ASSERT_NE(GetSymbolName(2), nullptr);
    EXPECT_EQ(*GetSymbolName(2), "three");
    EXPECT_EQ(GetSymbolName(3), nullptr);
    // One byte is too short to hold the 16-bit count.
    EXPECT_EQ(ReadSymbolTable(std::vector<uint8_t>{1}, symbols), 1);

    Build_Dialogue_File_Names("test.cc");
    // This test writes no project, so the files named after "test.cc" are not there to be loaded.
    EXPECT_EQ(Load_Variable_Table(), 1);
}

// The accessor returns a reference to the owning pointer, which is how a table can be put into its
// slot by assignment. An index without a slot still accepts the assignment but reads back as null
// afterwards.
TEST_F(DialogueDatabaseTest, NameTableBuffersAreFoundByIndexOnly) {
    GetDialogueNameTable(3) = std::make_unique<sDialogueNameTable>();
    GetDialogueNameTable(3)->names = {{"door", "x"}};
    EXPECT_STREQ(GetDialogueName(3, 0), "door");
    EXPECT_EQ(GetDialogueName(3, 1), nullptr);
    // No table was made for slot 2, and a name lookup there gives null just as an index past the
    // last record does.
    EXPECT_EQ(GetDialogueName(2, 0), nullptr);
    GetDialogueNameTable(DIALOGUE_NAME_TABLE_COUNT) = std::make_unique<sDialogueNameTable>();
    EXPECT_EQ(GetDialogueNameTable(DIALOGUE_NAME_TABLE_COUNT), nullptr);
    EXPECT_EQ(GetDialogueNameTable(-1), nullptr);
}

}  // namespace
