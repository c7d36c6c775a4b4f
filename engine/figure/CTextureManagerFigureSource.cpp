#include "engine/figure/CTextureManagerFigureSource.h"

#include "engine/textures/CTextureManager.h"

void CTextureManagerFigureSource::OpenBank(const std::string& figureFileName) {
    manager_->OpenBank(figureFileName.c_str());
}

void CTextureManagerFigureSource::CloseBank() {
    manager_->CloseBank();
}

int CTextureManagerFigureSource::AddTextureRef(const std::string& name) {
    return manager_->AddTextureRef(name.c_str(), 1);
}

void CTextureManagerFigureSource::RemoveTextureRef(int id) {
    manager_->RemoveTextureRef(id);
}
