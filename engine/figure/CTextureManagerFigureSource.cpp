/*
 * Each call goes straight to the one CTextureManager behind manager_, so that manager must be
 * alive for every call. No texture state is kept here; ids, references and the open bank all
 * belong to the manager.
 */
#include "engine/figure/CTextureManagerFigureSource.h"

#include "engine/textures/CTextureManager.h"
#include "engine/textures/ImagePixelFormat.h"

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

platform::gfx::Surface* CTextureManagerFigureSource::GetTexture(int id) {
    return manager_->getD3DTexture(id);
}

// Width and height are fetched because GetTextureInfo needs somewhere to put them. On false,
// formatId keeps the caller's value.
bool CTextureManagerFigureSource::GetTextureFormatId(int id, uint32_t& formatId) {
    uint32_t width = 0;
    uint32_t height = 0;
    ImagePixelFormat format;
    if (!manager_->GetTextureInfo(id, width, height, format)) {
        return false;
    }
    formatId = format.formatId;
    return true;
}

void CTextureManagerFigureSource::WriteLog(const std::string& text) {
    manager_->WriteLog(text.c_str());
}
