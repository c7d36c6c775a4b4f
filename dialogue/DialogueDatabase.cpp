/*
 * Keeps the dialogue data in memory: the file names, the name tables, the symbol table and one
 * owned record per conversation slot, all shared by the functions below. File names are built
 * first, because the symbol table is read through them, and the conversation name table must be
 * loaded before any conversation, because a slot's name leads to its file. Conversations come from
 * one database with an index when both can be read, otherwise from single files. A record enters
 * its slot only after it has been parsed completely.
 */
#include "dialogue/DialogueDatabase.h"

#include <array>
#include <cstring>

#include "core/ByteReader.h"
#include "core/DebugLog.h"
#include "core/cFileHandle.h"
#include "dialogue/ConversationFile.h"

namespace {

// The position in this list is the DialogueFile value, so the order must match that enumeration.
constexpr const char* EXTENSIONS[DIALOGUE_FILE_COUNT] = {"ccz", "ccs", "cd", "cv", "ck", "cw", "cl", "cj", "cs", "cf"};
constexpr const char* DATABASE_FILE = "all.db";
constexpr const char* INDEX_FILE = "all.idx";
constexpr const char* CONVERSATION_EXTENSION = ".all";
constexpr const char* COMPANION_EXTENSION = ".zrn";
// The source name of a conversation slot that the project keeps empty ends
// in these characters.
constexpr const char* EMPTY_SLOT_SUFFIX = "ccg";

std::array<std::string, DIALOGUE_FILE_COUNT> fileNames;
std::array<std::unique_ptr<sDialogueNameTable>, DIALOGUE_NAME_TABLE_COUNT> nameTables;
std::vector<std::string> symbolTable;
std::array<std::unique_ptr<sConversation>, MAX_CONVERSATIONS> conversationTable;

// No separator is put between the folder and the name.
std::string DialoguePath(const std::string& name) { return std::string(DIALOGUE_FOLDER) + name; }

bool ReadDialogueFile(const std::string& name, std::string& contents) {
    cFileHandle file;
    if (file.OpenUntrusted(DialoguePath(name).c_str(), "rb") != 0) return false;
    return file.ReadRest(contents);
}

// The span borrows the string's bytes, so the string must live, unchanged, for as long as the span
// is read.
std::span<const uint8_t> Bytes(const std::string& contents) {
    return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(contents.data()), contents.size());
}

// A zero-ended text from the reader; a text cut off by the end of the bytes
// ends there.
std::string ReadZeroEnded(ByteReader& in) {
    const std::span<const uint8_t> rest = in.Rest();
    size_t length = 0;
    while (length < rest.size() && rest[length] != 0) ++length;
    std::string text(reinterpret_cast<const char*>(rest.data()), length);
    // The ending zero is stepped over as well, so the reader stands at the next field. At a
    // cut-off there is no zero to skip, and skipping one more byte would run past the end.
    in.Skip(length < rest.size() ? length + 1 : length);
    return text;
}

// Compares whole names and folds only the letters A to Z, whatever the locale.
bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

bool EndsWith(const std::string& text, const char* suffix) {
    const size_t length = std::strlen(suffix);
    // The length test comes first because the subtraction is unsigned and would wrap for a text
    // shorter than the suffix.
    return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

// Where the conversations come from while they load; the files are looked
// at when the first conversation is read.
struct DialogueSource {
    bool opened = false;
    bool database = false;
    cFileHandle databaseFile;
    std::string index;

    void Open() {
        if (opened) return;
        // Set before the attempt, so that a missing database is looked for once per source and not
        // again for each slot.
        opened = true;
        std::string image;
        cFileHandle indexFile;
        if (databaseFile.Open(DialoguePath(DATABASE_FILE).c_str(), "rb") == 0 &&
            indexFile.Open(DialoguePath(INDEX_FILE).c_str(), "rb") == 0 && indexFile.ReadRest(image)) {
            database = true;
            index = std::move(image);
            return;
        }
        // The database may have opened while its index did not. Without the index no record can be
        // located, so the file is closed and single files are used.
        databaseFile.Close();
    }

    // The offset of a file's record in the database; false when the index
    // has no record of that name.
    bool FindRecord(const std::string& fileName, uint32_t& offset) const {
        // An entry is a zero-ended name, three bytes that are skipped and a 32-bit offset; an
        // entry named ab.all takes 7 + 3 + 4 = 14 bytes. The index is searched from the front for
        // each request, and the first match wins.
        ByteReader in(Bytes(index));
        while (in.Remaining() > 0) {
            const std::string name = ReadZeroEnded(in);
            in.Skip(3);
            const uint32_t recordOffset = in.U32();
            // Checked before the comparison, so an entry cut off in its offset cannot match.
            if (!in.Ok()) return false;
            if (EqualIgnoringCase(name, fileName)) {
                offset = recordOffset;
                return true;
            }
        }
        return false;
    }
};

// Reads the whole record at the file's position; false (logged) when it is
// cut off.
bool ReadRecord(cFileHandle& file, const std::string& fileName, std::vector<uint8_t>& record) {
    const long start = file.Tell();
    // Going to the end and back tells how many bytes follow the start. In the database that
    // includes later records, so the header, not the end of the file, decides how much is read.
    if (file.Seek(0, 2) != 0) return false;
    const long end = file.Tell();
    std::array<uint8_t, CONVERSATION_HEADER_SIZE> headerBytes{};
    sConversationHeader header;
    // The tests run in this order on purpose: end < start is ruled out before the difference is
    // cast to an unsigned type, and the header is read before its sizes are used. A size larger
    // than the file is refused before memory is reserved for it.
    if (end < start || file.Seek(start, 0) != 0 || file.Read(headerBytes.data(), 1, headerBytes.size()) !=
                                        static_cast<int>(headerBytes.size()) ||
        !ReadConversationHeader(headerBytes, header) ||
        ConversationRecordSize(header) > static_cast<uint64_t>(end - start)) {
        DebugLog("Load_Dialogue : (ERROR) : the record of %s is cut off.\n", fileName.c_str());
        return false;
    }
    record.assign(headerBytes.begin(), headerBytes.end());
    record.resize(static_cast<size_t>(ConversationRecordSize(header)));
    const size_t body = record.size() - CONVERSATION_HEADER_SIZE;
    // The position is just behind the header after the read above, so the body continues there
    // without another seek.
    return body == 0 || file.Read(record.data() + CONVERSATION_HEADER_SIZE, 1, body) == static_cast<int>(body);
}

// A null savedName means the slot is loaded as part of the whole set, where a slot without a name
// is nothing to report. With a savedName the caller expects that very conversation, so a missing
// or different name is a failure.
int32_t LoadConversation(DialogueSource& source, int32_t slot, const char* savedName) {
    const sDialogueNameTable* names = nameTables[CONVERSATION_NAMES].get();
    if (slot < 0 || slot >= MAX_CONVERSATIONS || names == nullptr || static_cast<size_t>(slot) >= names->names.size()) {
        if (savedName == nullptr) return 0;
        DebugLog("Load_Dialogue : (ERROR) : conversation slot %d has no name.\n", static_cast<int>(slot));
        return 1;
    }
    const sDialogueName& entry = names->names[static_cast<size_t>(slot)];
    // Cut so that the copy into conversation->name below fits with its ending zero. The file names
    // further down use the uncut entry.first.
    const std::string name = entry.first.substr(0, CONVERSATION_NAME_SIZE - 1);
    if (savedName != nullptr && !EqualIgnoringCase(savedName, name)) {
        DebugLog("Load_Dialogue : (ERROR) : conversation %s is not the one of slot %d.\n", savedName,
                 static_cast<int>(slot));
        return 1;
    }
    if (savedName == nullptr && EndsWith(entry.second, EMPTY_SLOT_SUFFIX)) return 0;
    // A loaded conversation is kept, along with its play state and pointers to it. The name was
    // compared before this, so a wrong savedName fails even for a loaded slot.
    if (conversationTable[static_cast<size_t>(slot)] != nullptr) return 0;
    const std::string fileName = entry.first + CONVERSATION_EXTENSION;
    source.Open();
    // Declared outside the branch because file may point at it until ReadRecord is done.
    cFileHandle single;
    cFileHandle* file = &source.databaseFile;
    if (source.database) {
        uint32_t offset = 0;
        if (!source.FindRecord(fileName, offset) || file->Seek(static_cast<long>(offset), 0) != 0) {
            DebugLog("Load_Dialogue : (ERROR) : %s is not in the dialogue database.\n", fileName.c_str());
            return 1;
        }
    } else {
        if (single.OpenUntrusted(DialoguePath(fileName).c_str(), "rb") != 0) {
            DebugLog("Load_Dialogue : (ERROR) : unable to open %s.\n", fileName.c_str());
            return 1;
        }
        file = &single;
    }
    std::vector<uint8_t> record;
    if (!ReadRecord(*file, fileName, record)) return 1;
    auto conversation = std::make_unique<sConversation>();
    // Filled in before the parsing, whose log messages print it.
    std::memcpy(conversation->name, name.c_str(), name.size() + 1);
    std::string companion;
    const bool withTexts = ReadDialogueFile(entry.first + COMPANION_EXTENSION, companion);
    int32_t failures = 0;
    if (withTexts) {
        if (ReadCompanionTexts(companion, conversation->texts) != 0) return 1;
    } else {
        // Missing texts do not stop the load: the conversation is stored without texts, voices or
        // extra lines, and yet the result is 1.
        DebugLog("Load_Dialogue : (ERROR) : unable to open the texts of %s.\n", fileName.c_str());
        failures = 1;
    }
    if (ParseConversationRecord(record, *conversation, withTexts) != 0) return 1;
    // The earlier returns destroy the unfinished record and leave the slot empty.
    conversationTable[static_cast<size_t>(slot)] = std::move(conversation);
    return failures;
}

}  // namespace

void Build_Dialogue_File_Names(const char* baseName) {
    const size_t length = baseName != nullptr ? std::strlen(baseName) : 0;
    for (int file = 0; file < DIALOGUE_FILE_COUNT; ++file) {
        fileNames[static_cast<size_t>(file)] =
            length < 2 ? std::string() : std::string(baseName, length - 2) + EXTENSIONS[file];
    }
}

const std::string& GetDialogueFileName(DialogueFile file) {
    // Static, so that the returned reference stays valid after the call.
    static const std::string none;
    if (file < 0 || file >= DIALOGUE_FILE_COUNT) return none;
    return fileNames[static_cast<size_t>(file)];
}

int32_t Load_Variable_Table() {
    std::string count;
    std::string symbols;
    if (!ReadDialogueFile(fileNames[DIALOGUE_FILE_SYMBOL_COUNT], count) ||
        !ReadDialogueFile(fileNames[DIALOGUE_FILE_SYMBOLS], symbols)) {
        DebugLog("Load_Variable_Table : (ERROR) : unable to read the dialogue symbol table %s.\n",
                 fileNames[DIALOGUE_FILE_SYMBOLS].c_str());
        // Symbols of an earlier load are dropped, so that they are not looked up by numbers meant
        // for another table.
        symbolTable.clear();
        return 1;
    }
    return ReadSymbolTable(Bytes(count), Bytes(symbols));
}

// The count comes from its own bytes and the symbols from the others. When they end too soon the
// result is 1, but the symbols read so far stay and can be looked up.
int32_t ReadSymbolTable(std::span<const uint8_t> countBytes, std::span<const uint8_t> symbolBytes) {
    symbolTable.clear();
    ByteReader countIn(countBytes);
    const uint16_t count = countIn.U16();
    if (!countIn.Ok()) {
        DebugLog("Load_Variable_Table : (ERROR) : the symbol count is cut off.\n");
        return 1;
    }
    ByteReader in(symbolBytes);
    for (uint16_t n = 0; n < count; ++n) {
        if (in.Remaining() == 0) {
            DebugLog("Load_Variable_Table : (ERROR) : the symbol table ends after %u of %u symbols.\n",
                     static_cast<unsigned>(n), static_cast<unsigned>(count));
            return 1;
        }
        symbolTable.push_back(ReadZeroEnded(in));
        // Two bytes follow the ending zero of each symbol and are not kept.
        in.Skip(2);
    }
    return 0;
}

const std::string* GetSymbolName(uint16_t number) {
    // The pointer leads into the table and becomes invalid when the table is read again or freed.
    return number < symbolTable.size() ? &symbolTable[number] : nullptr;
}

int GetSymbolCount() { return static_cast<int>(symbolTable.size()); }

int32_t Load_Name_Table(const char* file, std::unique_ptr<sDialogueNameTable>& table) {
    // Emptied first, so a file that cannot be read leaves no table. One with too many names leaves
    // a table of the first MAX_DIALOGUE_NAMES and still returns 1.
    table.reset();
    std::string contents;
    if (file == nullptr || !ReadDialogueFile(file, contents)) {
        DebugLog("Load_Name_Table : (ERROR) : unable to read the dialogue name table %s.\n",
                 file != nullptr ? file : "");
        return 1;
    }
    table = std::make_unique<sDialogueNameTable>();
    const int32_t result = ReadNameTable(Bytes(contents), *table);
    if (result != 0) DebugLog("Load_Name_Table : (ERROR) : %s holds more than %d names.\n", file, MAX_DIALOGUE_NAMES);
    return result;
}

int32_t ReadNameTable(std::span<const uint8_t> bytes, sDialogueNameTable& table) {
    table.names.clear();
    ByteReader in(bytes);
    // Each pass takes at least one byte, so the loop ends on any input. An entry is two zero-ended
    // texts and one more byte, which may be absent at the very end.
    while (in.Remaining() > 0) {
        if (table.names.size() >= static_cast<size_t>(MAX_DIALOGUE_NAMES)) return 1;
        sDialogueName name;
        name.first = ReadZeroEnded(in);
        name.second = ReadZeroEnded(in);
        in.Skip(in.Remaining() > 0 ? 1 : 0);
        table.names.push_back(std::move(name));
    }
    return 0;
}

// Returns the owning pointer itself, so a caller can load a table into it or reset it.
std::unique_ptr<sDialogueNameTable>& GetDialogueNameTable(int index) {
    static std::unique_ptr<sDialogueNameTable> none;
    if (index < 0 || index >= DIALOGUE_NAME_TABLE_COUNT) {
        // The spare pointer is shared by all calls with a bad index, so anything stored through an
        // earlier one is discarded.
        none.reset();
        return none;
    }
    return nameTables[static_cast<size_t>(index)];
}

const char* GetDialogueName(int table, uint32_t entry) {
    const sDialogueNameTable* names = GetDialogueNameTable(table).get();
    if (names == nullptr || entry >= names->names.size()) return nullptr;
    return names->names[entry].first.c_str();
}

// One source serves the whole loop, so the index is read at most once. A failed slot adds to the
// sum and the loop goes on; onSlot also runs for slots that turn out to be empty.
int32_t Load_All_Dialogues(void (*onSlot)()) {
    DialogueSource source;
    int32_t failures = 0;
    for (int32_t slot = 0; slot < MAX_CONVERSATIONS; ++slot) {
        if (onSlot != nullptr) onSlot();
        failures += LoadConversation(source, slot, nullptr);
    }
    return failures;
}

int32_t Load_Dialogue(int32_t slot, const char* name) {
    // Opened anew for this call, so loading many slots this way reads the index again each time.
    DialogueSource source;
    return LoadConversation(source, slot, name);
}

sConversation* GetConversation(int32_t slot) {
    if (slot < 0 || slot >= MAX_CONVERSATIONS) return nullptr;
    return conversationTable[static_cast<size_t>(slot)].get();
}

// Clears the symbols; the name tables stay loaded.
void Free_Variable_Tables() { symbolTable.clear(); }

void Free_All_Dialogues() {
    // Pointers from GetConversation are invalid afterwards, and an emptied slot can be loaded
    // again.
    for (std::unique_ptr<sConversation>& conversation : conversationTable) conversation.reset();
}
