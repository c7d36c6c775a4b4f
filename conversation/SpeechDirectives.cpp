// The speech, sound and movie directives: a character speaks a line (or the
// quest log collects it), a sound or voice file plays, a movie plays.
#include <array>
#include <cstdio>
#include <string>

#include "conversation/ConversationEngine.h"
#include "conversation/DirectiveInterpreter.h"
#include "conversation/PlayConversation.h"
#include "conversation/cConversationHost.h"
#include "conversation/detail/ConversationShared.h"
#include "conversation/detail/GameDirectiveGroups.h"
#include "core/DebugLog.h"
#include "core/ShortName.h"
#include "dialogue/DialogueDatabase.h"
#include "dialogue/DirectiveList.h"
#include "dialogue/ScriptDebug.h"
#include "things/cActorList.h"
#include "things/cRenderedThing.h"
#include "world/CWorld.h"

namespace {

constexpr uint8_t ccSAY = 149;
// Opcodes that InstallSpeechDirectives binds to the same handler as ccSAY.
constexpr std::array<uint8_t, 3> ccSAY_ALIKE = {171, 172, 173};
constexpr uint8_t ccVIDEO = 214;
constexpr uint8_t ccSOUND = 221;

// A quest entry keeps at most this many characters of its text.
constexpr size_t QUEST_ENTRY_LENGTH = 2047;
constexpr int32_t FULL_VOLUME = 100;
constexpr int32_t SPEECH_CHANNEL = 3;
constexpr uint16_t LAST_PLAIN_FOLDER = 2;
constexpr uint16_t VOICE_FOLDER = 3;
// The sound folders from 4 on.
constexpr std::array<const char*, 14> CREATURE_FOLDERS = {
    "arracat", "dracolich", "dragonkin", "dwarfstatue", "gargoyle", "ghoul",       "lizardman",
    "naga",    "orc",       "ormyrr",    "shadow",      "undeaddrow", "undeadorog", "wraith"};
constexpr uint16_t FIRST_CREATURE_FOLDER = 4;
// The movie whose end takes two things of the level away, and their figure
// types.
constexpr int32_t CLEARING_MOVIE = 11;
constexpr std::array<int32_t, 2> CLEARED_FIGURES = {245, 293};

// Cuts the name before adding the extension, so the extension itself is never shortened.
std::string ShortFile(const char* name, const char* extension) {
    return std::string(name).substr(0, SHORT_NAME_LENGTH) + extension;
}

// Speaks one line. The order matters: the quest log takes the text without any waiting, and only
// then does the normal path wait on a box that is already up, focus the speaker, show the new box
// and start the voice.
DirectiveResult DoSay(sConversation& conversation, const sDirective& directive) {
    const uint16_t textId = Get_Operand16(directive, 2);
    const std::string* text = ConversationText(conversation, textId);
    if (text == nullptr) {
        DebugLog("ccplay: (ERROR) :Execute_Directive_list (ccSAY): %s has no text %u.\n", conversation.name,
                 static_cast<unsigned>(textId));
        return DIRECTIVE_CONTINUE;
    }
    if (IsQuestLogRunning()) {
        if (!IsNullText(*text)) {
            // Longer texts are cut here; the text in the dialogue database is left as it was.
            AddQuestEntry(text->substr(0, QUEST_ENTRY_LENGTH).c_str());
            SetBoxShown(true);
        }
        return DIRECTIVE_CONTINUE;
    }
    // A box still on screen must be dismissed before the next line. If the wait reports that the
    // conversation was given up, nothing more of this line runs.
    if (IsBoxShown() && Wait_For_Continue()) return DIRECTIVE_ABANDONED;
    // Tested after the wait, so a null text still holds for the previous box but shows and plays
    // nothing itself.
    if (IsNullText(*text)) return DIRECTIVE_CONTINUE;

    const std::string* symbol = GetSymbolName(Get_Operand16(directive, 0));
    // An unknown symbol gives an empty speaker name, and the line is still shown.
    const char* speaker = symbol != nullptr ? symbol->c_str() : "";
    const std::string* voice = ConversationVoice(conversation, textId);
    std::string boxText = SpeakerHeading(speaker);
    if (IsScriptDebugOn()) {
        // Counts lines only while script debugging is on; the number appears in the debug heading.
        const int32_t count = GetVoicedLineCount() + 1;
        SetVoicedLineCount(count);
        const uint16_t node = conversation.node;
        // The node is checked against the table size before it is used as an index; outside it the
        // position prints as 0.
        const unsigned position = node < CONVERSATION_NODE_COUNT ? conversation.currentLineIndex[node] : 0u;
        char debug[160];
        std::snprintf(debug, sizeof debug, "%s %s\n%s(%u.%u Voice %d) ", conversation.name,
                      voice != nullptr ? voice->c_str() : "", speaker, static_cast<unsigned>(node), position,
                      static_cast<int>(count));
        boxText += debug;
    }
    boxText += *text;
    int32_t x = 0;
    int32_t y = 0;
    Focus_On_Character(speaker, x, y);
    // For this speaker the focus call is the whole effect: no box opens and no voice plays.
    if (SameShortName(speaker, "nmargate")) {
        SetBoxShown(false);
        return DIRECTIVE_CONTINUE;
    }
    // Lines by these two speakers are tinted 129, 196, 235; others are white.
    const bool dm = SameShortName(speaker, "dm") || SameShortName(speaker, "thedm");
    const int32_t box = Show_Text_Box(boxText.c_str(), TEXT_BOX_NPC, x, y, dm ? 129 : 255, dm ? 196 : 255,
                                      dm ? 235 : 255);
    if (box >= 0) {
        if (AddTextBox(box, -1)) {
            SetBoxShown(true);
        } else {
            // A box that could not be registered would be left untracked, so the text boxes are
            // cleared instead.
            RemoveTextBoxes();
        }
    }
    // Runs even when no box could be made, and passes an empty name for a line without a voice.
    SayVoice(voice != nullptr ? *voice : std::string());
    return DIRECTIVE_CONTINUE;
}

DirectiveResult DoSound(sConversation&, const sDirective& directive) {
    const char* name = GetDialogueName(SOUND_NAMES, Get_Operand16(directive, 0));
    const uint16_t folder = Get_Operand16(directive, 1);
    // Valid folders are 0 to 17: 4 fixed ones plus 14 creature folders. This check also guards the
    // array index below.
    if (name == nullptr || folder >= FIRST_CREATURE_FOLDER + CREATURE_FOLDERS.size()) {
        DebugLog("ccplay: (ERROR) :Execute_Directive_list (ccSOUND): sound %u in folder %u does not exist.\n",
                 static_cast<unsigned>(Get_Operand16(directive, 0)), static_cast<unsigned>(folder));
        return DIRECTIVE_CONTINUE;
    }
    const std::string file = ShortFile(name, ".wav");
    if (folder <= LAST_PLAIN_FOLDER) {
        // Folders 0 to 2 add no path prefix; the folder number itself is passed where the other
        // branches pass the speech channel.
        PlayEngineSound(file, folder, FULL_VOLUME);
    } else if (folder == VOICE_FOLDER) {
        // Speech already playing is stopped before this voice file starts.
        StopVoice();
        PlayEngineSound("voice/" + file, SPEECH_CHANNEL, FULL_VOLUME);
    } else {
        // Folder 7 gives index 7 - 4 = 3, so the file is taken from "dwarfstatue/".
        PlayEngineSound(std::string(CREATURE_FOLDERS[folder - FIRST_CREATURE_FOLDER]) + "/" + file, SPEECH_CHANNEL,
                        FULL_VOLUME);
    }
    return DIRECTIVE_CONTINUE;
}

DirectiveResult DoVideo(sConversation&, const sDirective& directive) {
    CWorld* world = ConversationWorld();
    // Without a world the movie is not played either, because its clearing step needs the actor
    // list.
    if (world == nullptr) {
        LogMissingService("ccVIDEO");
        return DIRECTIVE_CONTINUE;
    }
    const char* name = GetDialogueName(MOVIE_NAMES, Get_Operand16(directive, 0));
    cConversationHost* host = GetConversationHost();
    if (name == nullptr || host == nullptr) return DIRECTIVE_CONTINUE;
    const std::string file = ShortFile(name, ".bik");
    if (host->MarkMovieSeen(file.c_str()) == CLEARING_MOVIE) {
        cActorList& registry = world->GetActorList();
        for (int32_t figure : CLEARED_FIGURES) {
            // Takes away the first thing of each figure type, if there is one.
            for (cRenderedThing* thing = registry.GetFirst(); thing != nullptr; thing = thing->next) {
                if (thing->figureTypeId != figure) continue;
                registry.Remove(thing->id, true);
                // Leaves the loop straight after the removal, so next is not read from a thing
                // that may be gone.
                break;
            }
        }
    }
    // Started after the clearing, so the things are already out of the level when the movie
    // begins.
    host->StartMovie(file.c_str());
    return DIRECTIVE_CONTINUE;
}

}  // namespace

void InstallSpeechDirectives() {
    SetGameDirective(ccSAY, DoSay);
    for (uint8_t opcode : ccSAY_ALIKE) SetGameDirective(opcode, DoSay);
    SetGameDirective(ccSOUND, DoSound);
    SetGameDirective(ccVIDEO, DoVideo);
}
