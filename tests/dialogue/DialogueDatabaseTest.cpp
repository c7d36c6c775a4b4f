#include "dialogue/DialogueDatabase.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/LogCapture.h"

namespace {

TEST(DialogueDatabaseTest, FileNamesReplaceTheLastTwoCharactersOfTheBaseName) {
    Build_Dialogue_File_Names("test.cc");
    const char* expected[DIALOGUE_FILE_COUNT] = {"test.ccz", "test.ccs", "test.cd", "test.cv", "test.ck",
                                                 "test.cw",  "test.cl",  "test.cj", "test.cs", "test.cf"};
    for (int file = 0; file < DIALOGUE_FILE_COUNT; ++file) {
        EXPECT_EQ(GetDialogueFileName(static_cast<DialogueFile>(file)), expected[file]) << file;
    }
    Build_Dialogue_File_Names("x");
    EXPECT_EQ(GetDialogueFileName(DIALOGUE_FILE_CONVERSATION_NAMES), "");
    EXPECT_EQ(GetDialogueFileName(DIALOGUE_FILE_COUNT), "");
}

TEST(DialogueDatabaseTest, LoadersReportAProblemAndLoadNothingYet) {
    testsupport::LogCapture log;
    std::unique_ptr<sDialogueNameTable> table = std::make_unique<sDialogueNameTable>();
    EXPECT_GT(Load_Variable_Table(), 0);
    EXPECT_GT(Load_Name_Table("test.cd", table), 0);
    EXPECT_EQ(table, nullptr);
    EXPECT_GT(Load_All_Dialogues(), 0);
    EXPECT_TRUE(log.Contains("Load_Name_Table : (ERROR) : the dialogue name table test.cd cannot be read yet.\n"));
}

TEST(DialogueDatabaseTest, NameTableBuffersAreFoundByIndexOnly) {
    GetDialogueNameTable(3) = std::make_unique<sDialogueNameTable>();
    EXPECT_NE(GetDialogueNameTable(3), nullptr);
    EXPECT_EQ(GetDialogueNameTable(2), nullptr);
    GetDialogueNameTable(DIALOGUE_NAME_TABLE_COUNT) = std::make_unique<sDialogueNameTable>();
    EXPECT_EQ(GetDialogueNameTable(DIALOGUE_NAME_TABLE_COUNT), nullptr);
    EXPECT_EQ(GetDialogueNameTable(-1), nullptr);
    GetDialogueNameTable(3).reset();
}

}  // namespace
