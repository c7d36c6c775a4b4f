#pragma once

#include "engine/figure/CFigureTextureSource.h"

class CTextureManager;

// Serves the figure code's texture calls from the texture manager. The
// system object installs one (SetFigureTextureSource) once it has created
// the texture manager, and removes it before the manager goes.
class CTextureManagerFigureSource : public CFigureTextureSource {
public:
    explicit CTextureManagerFigureSource(CTextureManager* manager) : manager_(manager) {}

    void OpenBank(const std::string& figureFileName) override;
    void CloseBank() override;
    int AddTextureRef(const std::string& name) override;
    void RemoveTextureRef(int id) override;
    platform::gfx::Surface* GetTexture(int id) override;
    bool GetTextureFormatId(int id, uint32_t& formatId) override;
    void WriteLog(const std::string& text) override;

private:
    CTextureManager* manager_;
};
