/*
 * Forwards the figure code's texture calls to one installed source, held in a file-wide pointer.
 * Each free function checks that pointer first, so callers need no check of their own. The class's
 * default methods give the same answers as having no source.
 */
#include "engine/figure/CFigureTextureSource.h"

#include <cstdarg>
#include <cstdio>

namespace {

CFigureTextureSource* installedSource = nullptr;

}  // namespace

CFigureTextureSource::~CFigureTextureSource() = default;

platform::gfx::Surface* CFigureTextureSource::GetTexture(int) {
    return nullptr;
}

bool CFigureTextureSource::GetTextureFormatId(int, uint32_t&) {
    return false;
}

void CFigureTextureSource::WriteLog(const std::string&) {}

// The previous source is replaced without being freed; null uninstalls it.
void SetFigureTextureSource(CFigureTextureSource* source) {
    installedSource = source;
}

CFigureTextureSource* GetFigureTextureSource() {
    return installedSource;
}

void OpenFigureTextureBank(const std::string& figureFileName) {
    if (installedSource != nullptr) {
        installedSource->OpenBank(figureFileName);
    }
}

void CloseFigureTextureBank() {
    if (installedSource != nullptr) {
        installedSource->CloseBank();
    }
}

int AddFigureTextureRef(const std::string& name) {
    return installedSource != nullptr ? installedSource->AddTextureRef(name) : 0;
}

void RemoveFigureTextureRef(int id) {
    // AddFigureTextureRef can return 0 or -1, so callers may hand back whatever id they got.
    if (installedSource != nullptr && id != 0 && id != -1) {
        installedSource->RemoveTextureRef(id);
    }
}

platform::gfx::Surface* GetFigureTexture(int id) {
    return installedSource != nullptr ? installedSource->GetTexture(id) : nullptr;
}

bool GetFigureTextureFormatId(int id, uint32_t& formatId) {
    return installedSource != nullptr && installedSource->GetTextureFormatId(id, formatId);
}

void WriteFigureTextureLog(const char* format, ...) {
    if (installedSource == nullptr) {
        return;
    }
    // Longer text is cut to 255 characters, which also loses the caller's closing newline.
    char line[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    installedSource->WriteLog(line);
}
