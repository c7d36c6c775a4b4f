/*
 * Prints a loaded conversation as indented text for reading. DumpConversation writes a summary,
 * the two conversation-wide directive lists and then each node in use, passing every line to
 * DumpLine, which in turn passes directive lists to DumpList. The conversation is only read: the
 * raw pointers here are borrowed from its owning links and must not outlive it.
 */
#include "tools/forge/dialogue/DialogueDump.h"

#include <ostream>

#include "dialogue/DirectiveList.h"
#include "dialogue/sConversation.h"

namespace forge {
namespace {

struct OpcodeName {
    uint8_t opcode;
    const char* name;
};

// Opcodes have gaps, such as 58 and 62, so each row carries its number and the position in the
// table means nothing. Names are not unique: 149, 171, 172 and 173 all print as ccSAY, so the
// output alone does not tell them apart.
constexpr OpcodeName OPCODE_NAMES[] = {
    {50, "ccGOTO"},          {51, "ccGOTOREPLY"},     {52, "ccHOOK"},          {53, "cctDAMAGE"},
    {54, "ccON"},            {55, "ccOFF"},           {56, "ccSETLINE"},       {57, "ccEND"},
    {59, "cctAWARDXP"},      {60, "cctREAP"},         {61, "cctADDITEM"},      {63, "ccUNDONE"},
    {64, "ccRESUME"},        {65, "ccFALLBACK"},      {66, "ccIFEQON"},        {67, "ccIFEQOFF"},
    {68, "ccIFEQSETLINE"},   {69, "cctEMPTY"},        {70, "cctEMPTYX"},       {71, "cctSUBITEM"},
    {72, "ccIFEQGOTOREPLY"}, {73, "ccIFEQGOTO"},      {74, "ccTOFF"},          {75, "ccTON"},
    {76, "ccIFEQTOFF"},      {77, "ccIFEQTON"},       {78, "ccNUMREPLIES"},    {79, "ccDONE"},
    {80, "cctSENDCHAR"},     {81, "cctANIMCHAR"},     {82, "ccSETGOTO"},       {83, "ccCHAIN"},
    {84, "cctFETCH"},        {85, "cctENCSTATE"},     {86, "ccIFEQSETGOTO"},   {87, "ccIFLTSETGOTO"},
    {88, "ccIFEQ2GOTO"},     {89, "ccIFEQ2OFF"},      {90, "ccIFEQ2ON"},       {91, "ccIFEQ2GOTOREPLY"},
    {92, "ccIFEQ2SETLINE"},  {93, "ccIFEQ2SETGOTO"},  {94, "ccIFEQ2TOFF"},     {95, "ccIFEQ2TON"},
    {96, "cctADDCHAR"},      {97, "ccIFLTGOTO"},      {98, "ccIFLTOFF"},       {99, "ccIFLTON"},
    {100, "ccIFLTGOTOREPLY"}, {101, "ccIFLTSETLINE"}, {102, "ccIFLTTOFF"},     {103, "ccIFLTTON"},
    {104, "ccIFGTGOTO"},     {105, "ccIFGTOFF"},      {106, "ccIFGTON"},       {107, "ccIFGTGOTOREPLY"},
    {108, "ccIFGTSETLINE"},  {109, "ccIFGTSETGOTO"},  {110, "ccIFGTTOFF"},     {111, "ccIFGTTON"},
    {112, "ccIFNEGOTO"},     {113, "ccIFNEOFF"},      {114, "ccIFNEON"},       {115, "ccIFNEGOTOREPLY"},
    {116, "ccIFNESETLINE"},  {117, "ccIFNESETGOTO"},  {118, "ccIFNETOFF"},     {119, "ccIFNETON"},
    {120, "cctMODSTAT"},     {121, "cctSETSTATE"},    {122, "cctCOMBAT"},      {123, "cctHEAL"},
    {124, "cctSETCHAR"},     {128, "ccPUT"},          {132, "ccTIMERON"},      {133, "ccTIMEROFF"},
    {134, "ccFLAGON"},       {135, "ccFLAGOFF"},      {141, "ccADD"},          {142, "ccSUB"},
    {149, "ccSAY"},          {150, "ccRANDOM"},       {151, "ccTIMERSET"},     {152, "ccTIMERGET"},
    {155, "ccTIMERRES"},     {171, "ccSAY"},          {172, "ccSAY"},          {173, "ccSAY"},
    {188, "ccMULTIPLY"},     {189, "ccDIVIDE"},       {214, "ccVIDEO"},        {221, "ccSOUND"},
};

// Returns null for an opcode without a row, which DumpList turns into a printed number.
const char* NameOf(uint8_t opcode) {
    for (const OpcodeName& row : OPCODE_NAMES) {
        if (row.opcode == opcode) return row.name;
    }
    return nullptr;
}

// Follows the next links in a loop, so a long list costs no stack depth, and a null list prints
// nothing.
void DumpList(const sDirective* list, const char* indent, std::ostream& out) {
    for (const sDirective* directive = list; directive != nullptr; directive = directive->next.get()) {
        out << indent;
        if (const char* name = NameOf(directive->opcode)) {
            out << name;
        } else {
            // Without the cast the byte would be printed as a character.
            out << "opcode " << static_cast<int>(directive->opcode);
        }
        // The opcode decides how many operands are shown, each as kind:value. An operand of kind 1
        // with value 12 appears as 1:12.
        for (int i = 0; i < OperandCount(directive->opcode); ++i) {
            out << ' ' << static_cast<int>(directive->kinds[static_cast<size_t>(i)]) << ':' << Get_Operand16(*directive, i);
        }
        out << '\n';
    }
}

void DumpLine(const sConversation& conversation, const sDialogueLine& line, const char* kind, std::ostream& out) {
    out << "    " << kind << " text " << line.textId;
    // The id is printed in any case; the quoted text and the voice follow only when the
    // conversation has an entry for that id.
    if (const std::string* text = ConversationText(conversation, line.textId)) out << " \"" << *text << '"';
    if (const std::string* voice = ConversationVoice(conversation, line.textId)) out << " voice " << *voice;
    out << " enabled " << static_cast<int>(line.enabled) << " done " << static_cast<int>(line.done) << '\n';
    DumpList(line.directives.get(), "      ", out);
    // Items are chained through their own items link, not through next, which joins the
    // alternative lines of a node. Following next here would walk the wrong chain.
    for (const sDialogueLine* item = line.items.get(); item != nullptr; item = item->items.get()) {
        out << "      item\n";
        DumpList(item->directives.get(), "        ", out);
    }
}

}  // namespace

void DumpConversation(const sConversation& conversation, int slot, std::ostream& out) {
    out << "conversation " << slot << ' ' << conversation.name << ": node " << conversation.node << " phase "
        << static_cast<int>(conversation.phase) << " ended " << static_cast<int>(conversation.ended) << ", "
        << conversation.texts.size() << " texts, " << conversation.voices.size() << " voices\n";
    // The two headings are printed even when their lists are empty, so the layout stays the same
    // for every conversation.
    out << "  head list\n";
    DumpList(conversation.headList.get(), "    ", out);
    out << "  start list\n";
    DumpList(conversation.startList.get(), "    ", out);
    for (size_t node = 0; node < CONVERSATION_NODE_COUNT; ++node) {
        const sDialogueLine* npc = conversation.npcLines[node].get();
        const sDialogueLine* reply = conversation.replyLines[node].get();
        // Nodes with neither kind of line are left out, so the printed node numbers can jump.
        if (npc == nullptr && reply == nullptr) continue;
        out << "  node " << node << '\n';
        // A node can hold several lines of one kind, linked through next. The other party's lines
        // come first, then the replies, each in stored order.
        for (const sDialogueLine* line = npc; line != nullptr; line = line->next.get()) {
            DumpLine(conversation, *line, "npc", out);
        }
        for (const sDialogueLine* line = reply; line != nullptr; line = line->next.get()) {
            DumpLine(conversation, *line, "reply", out);
        }
    }
}

}  // namespace forge
