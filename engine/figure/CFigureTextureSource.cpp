#include "engine/figure/CFigureTextureSource.h"

namespace {

CFigureTextureSource* installedSource = nullptr;

}  // namespace

CFigureTextureSource::~CFigureTextureSource() = default;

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
    if (installedSource != nullptr && id != 0 && id != -1) {
        installedSource->RemoveTextureRef(id);
    }
}
