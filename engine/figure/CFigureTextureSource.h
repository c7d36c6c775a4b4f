#pragma once

#include <string>

// The texture service the figure cache and the figure skins use: the texture
// manager's bank of a figure's textures and its reference-counted texture
// ids. The texture manager installs itself (or an adapter) at start-up; while
// none is installed there is no texture manager, and texture references come
// back as id 0.
class CFigureTextureSource {
public:
    virtual ~CFigureTextureSource();

    // Looks textures up in the bank named after the figure file while open.
    virtual void OpenBank(const std::string& figureFileName) = 0;
    virtual void CloseBank() = 0;
    // A new reference to the named texture: its id, -1 when it cannot load.
    virtual int AddTextureRef(const std::string& name) = 0;
    virtual void RemoveTextureRef(int id) = 0;
};

// The installed source, or null. Not owned.
void SetFigureTextureSource(CFigureTextureSource* source);
CFigureTextureSource* GetFigureTextureSource();

// Calls through the installed source; without one AddFigureTextureRef gives 0
// and the others do nothing. Ids 0 and -1 hold no reference and are never
// released.
void OpenFigureTextureBank(const std::string& figureFileName);
void CloseFigureTextureBank();
int AddFigureTextureRef(const std::string& name);
void RemoveFigureTextureRef(int id);
