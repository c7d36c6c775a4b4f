#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/figure/CFigureTextureSource.h"

namespace figuretest {

// A texture manager in miniature: one id per loaded name (issued from 1,
// never reused), reference counts, a texture freed at its last reference,
// and names that do not load. Releasing an id that holds no reference is
// counted as a fault.
class CountingTextures : public CFigureTextureSource {
public:
    CountingTextures() { SetFigureTextureSource(this); }
    ~CountingTextures() override { SetFigureTextureSource(nullptr); }

    void OpenBank(const std::string&) override { ++openBanks; }
    void CloseBank() override { ++closedBanks; }
    int AddTextureRef(const std::string& name) override {
        if (missing.count(name) != 0) {
            ++lastId;  // a failed load uses up an id too
            return -1;
        }
        for (auto& [id, texture] : textures) {
            if (texture.name == name) {
                ++texture.references;
                return id;
            }
        }
        textures[++lastId] = Texture{name, 1};
        return lastId;
    }
    void RemoveTextureRef(int id) override {
        auto it = textures.find(id);
        if (it == textures.end()) {
            ++badReleases;
            return;
        }
        if (--it->second.references == 0) {
            textures.erase(it);
        }
    }
    platform::gfx::Surface* GetTexture(int id) override {
        return textures.count(id) != 0 ? reinterpret_cast<platform::gfx::Surface*>(&surfaces[id % 64]) : nullptr;
    }
    bool GetTextureFormatId(int id, uint32_t& formatId) override {
        if (textures.count(id) == 0) {
            return false;
        }
        formatId = alphaTextures.count(textures[id].name) != 0 ? 3u : 2u;
        return true;
    }
    void WriteLog(const std::string& text) override { log.push_back(text); }

    int References(const std::string& name) const {
        for (const auto& [id, texture] : textures) {
            if (texture.name == name) {
                return texture.references;
            }
        }
        return 0;
    }
    int Total() const {
        int total = 0;
        for (const auto& [id, texture] : textures) {
            total += texture.references;
        }
        return total;
    }
    platform::gfx::Surface* SurfaceOf(int id) { return reinterpret_cast<platform::gfx::Surface*>(&surfaces[id % 64]); }

    struct Texture {
        std::string name;
        int references = 0;
    };
    std::map<int, Texture> textures;
    std::set<std::string> missing;
    std::set<std::string> alphaTextures;
    std::vector<std::string> log;
    int lastId = 0;
    int badReleases = 0;
    int openBanks = 0;
    int closedBanks = 0;

private:
    char surfaces[64] = {};
};

}  // namespace figuretest
