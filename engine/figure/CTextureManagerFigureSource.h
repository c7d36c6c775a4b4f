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

private:
    CTextureManager* manager_;
};
