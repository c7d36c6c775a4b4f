/*
 * Builds text seeds for the front end's line readers and its remembered entry files. Only the
 * first set carries a leading selector byte; the entry files are plain text from the first byte.
 */
#include <algorithm>
#include <string>

#include "tools/forge/corpus/FuzzCorpus.h"

namespace forge {

namespace {

// The first byte chooses the reader: even a credit line, odd a typed line.
CorpusInput Text(const char* name, uint8_t reader, const std::string& text) {
    CorpusInput input{name, std::vector<uint8_t>(1 + text.size())};
    // Fills the byte left free in front; the text follows from index 1, without a terminating
    // zero.
    input.bytes[0] = reader;
    std::copy(text.begin(), text.end(), input.bytes.begin() + 1);
    return input;
}

}  // namespace

std::vector<CorpusInput> FrontEndTextCorpus() {
    // The seeds for bad and overflowing numbers include values too large for 32 bits, such as
    // 99999999999.
    return {
        Text("credit-coloured", 0, "*255,0,0,Name"),
        Text("credit-two-fields", 0, "*1,2,3,One,Two*Three"),
        Text("credit-bad-numbers", 0, "*999999999999,-5,x,Kept"),
        Text("credit-logo", 0, "#"),
        Text("credit-plain", 0, "A plain line"),
        Text("credit-star-only", 0, "*"),
        Text("typed-random", 1, "rand 8 10 6 1 1"),
        Text("typed-level", 1, "tut 0 0 0 0"),
        Text("typed-overflow", 1, "rand 99999999999 -99999999999 +7"),
        Text("typed-long-name", 1, std::string(400, 'n') + " 3"),
    };
}

// The multiplayer screens' remembered entries, one value a line.
std::vector<CorpusInput> EntryFileCorpus() {
    // The explicit length 7 keeps the zeros inside the last seed; a plain literal would end at the
    // first one.
    return {
        TextInput("server", "Deep Halls\nAnn Lee\n\n"),
        TextInput("client-crlf", "Bob\r\nsecret\r\n"),
        TextInput("long-lines", std::string(300, 'x') + "\n" + std::string(40, 'y')),
        TextInput("no-line-end", "only"),
        TextInput("empty-lines", "\n\n\n\n"),
        TextInput("zero-bytes", std::string("a\0b\n\0\0\n", 7)),
    };
}

}  // namespace forge
