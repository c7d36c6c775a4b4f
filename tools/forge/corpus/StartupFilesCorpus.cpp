/*
 * Builds starting inputs for the options record, the cheats file and the movie status file.
 * Ordinary contents stand beside values out of range, words in place of numbers and a length that
 * is not whole words.
 */
#include <string>

#include "core/ByteWriter.h"
#include "core/OptionsRecord.h"
#include "tools/forge/corpus/FuzzCorpus.h"
#include "tools/forge/demo/DemoData.h"

namespace forge {

std::vector<CorpusInput> OptionsCorpus() {
    OptionsRecord quiet;
    quiet.figureDetail = 0;
    quiet.voice = 0;
    quiet.soundVolume = 0;
    quiet.musicVolume = 9;
    quiet.mouseSpeed = 9;
    quiet.combatSpeed = 0.0f;
    // The volume is the largest signed 32-bit value, so scaling it up in that type overflows. The
    // speed is finite but far outside integer range.
    OptionsRecord damaged;
    damaged.soundVolume = 0x7FFFFFFF;
    damaged.musicVolume = -5;
    damaged.combatSpeed = -1.0e30f;
    return {
        {"defaults", WriteOptionsRecord(OptionsRecord())},
        {"quiet-and-fast", WriteOptionsRecord(quiet)},
        {"regression-volume-overflows-the-channel-level", WriteOptionsRecord(damaged)},
    };
}

std::vector<CorpusInput> CheatsCorpus() {
    std::string every;
    std::string wrong;
    for (int line = 0; line < 8; ++line) {
        every += std::string(DemoCheatKeyword(line)) + " 1\r\n";
        // Even lines get a negative number and odd ones a letter.
        wrong += std::string(DemoCheatKeyword(line)) + (line % 2 == 0 ? " -7\n" : " x\n");
    }
    return {
        TextInput("every-flag-on", every),
        TextInput("numbers-and-words", wrong),
        TextInput("one-long-word", std::string(200, 'r') + " 1\n"),
    };
}

std::vector<CorpusInput> MovieStatusCorpus() {
    ByteWriter fifteen;
    for (int movie = 0; movie < 15; ++movie) fifteen.I32(movie % 3 == 0 ? 1 : 0);
    ByteWriter ragged;
    ragged.I32(1);
    ragged.I32(-1);
    // Leaves nine bytes: two whole words and one byte of a third.
    ragged.U8(1);
    return {
        {"fifteen-words", fifteen.Data()},
        {"ragged-end", ragged.Data()},
    };
}

}  // namespace forge
