#pragma once

#include <cstdint>
#include <string>

namespace platform::gfx {
class Surface;
}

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
    // What drawing needs: the texture of an id (null when it names none),
    // the pixel format id of a loaded texture (false when the id names
    // none), and a line for the texture log.
    virtual platform::gfx::Surface* GetTexture(int id);
    virtual bool GetTextureFormatId(int id, uint32_t& formatId);
    virtual void WriteLog(const std::string& text);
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
// Null, false and nothing without a source.
platform::gfx::Surface* GetFigureTexture(int id);
bool GetFigureTextureFormatId(int id, uint32_t& formatId);
// Formats one line (the caller ends it with a newline) for the texture log.
void WriteFigureTextureLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
