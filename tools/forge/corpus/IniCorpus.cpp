/*
 * Supplies two texts for the ini harness: one of ordinary sections, keys and comments, one of
 * malformed or oddly spaced lines with mixed line ends.
 */
#include "tools/forge/corpus/FuzzCorpus.h"

namespace forge {

std::vector<CorpusInput> IniCorpus() {
    return {
        TextInput("settings", "; settings\n[platform]\nvideo = headless\nframes=30\n\n"
                              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quellbrook Studios\\Zarnholt 2]\n"
                              "InstallSource=/media/cdrom\n[NETCORE]\n# comment\nLogFile = net.log\n"),
        TextInput("odd-lines", "key before any section\n[unclosed\n=value\n[ Spaced ]\n  a = b = c \r\n"),
    };
}

}  // namespace forge
