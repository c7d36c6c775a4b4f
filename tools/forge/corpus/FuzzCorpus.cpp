#include "tools/forge/corpus/FuzzCorpus.h"

#include "tools/forge/ForgeFile.h"

namespace forge {

namespace {

const CorpusBuilder BUILDERS[] = {
    {"anm", AnmCorpus},         {"bmp", BmpCorpus},       {"cnb", CnbCorpus}, {"cnk", CnkCorpus},
    {"dff", DffCorpus},         {"ini", IniCorpus},       {"ink", InkCorpus}, {"itemrecords", ItemRecordsCorpus},
    {"keymap", KeyMapCorpus},   {"mcz", MczCorpus},       {"nat", NatCorpus}, {"rulessave", RulesSaveCorpus},
    {"strings", StringTableCorpus}, {"unittable", UnitTableCorpus}, {"wave", WaveCorpus},
    {"wsd", WsdCorpus},             {"wsm", WsmCorpus},             {"xmi", XmiCorpus},
    {"lcm", LcmCorpus},             {"lmm", LmmCorpus},             {"wmc", WmcCorpus},
    {"wmd", WmdCorpus},             {"monsinfo", MonsterInfoCorpus},
};

}  // namespace

std::span<const CorpusBuilder> CorpusBuilders() { return BUILDERS; }

CorpusInput TextInput(std::string name, std::string_view text) {
    return {std::move(name), std::vector<uint8_t>(text.begin(), text.end())};
}

bool WriteCorpus(std::string_view folder, std::string_view harness) {
    for (const CorpusBuilder& builder : BUILDERS) {
        if (harness != builder.harness) continue;
        const std::vector<CorpusInput> inputs = builder.build();
        if (inputs.empty()) return false;
        for (const CorpusInput& input : inputs) {
            const std::string path = std::string(folder) + "/" + builder.harness + "/" + input.name;
            if (!WriteFile(path, input.bytes)) return false;
        }
        return true;
    }
    return false;
}

}  // namespace forge
