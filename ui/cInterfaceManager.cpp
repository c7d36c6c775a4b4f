#include "ui/cInterfaceManager.h"

cInterfaceManager::cInterfaceManager() = default;

cInterfaceManager::~cInterfaceManager() = default;

bool cInterfaceManager::LoadFonts() { return false; }

bool cInterfaceManager::Activate(platform::gfx::DrawSystem* drawSystem) {
    static_cast<void>(drawSystem);
    active_ = true;
    return true;
}

void cInterfaceManager::Update(float dt) { static_cast<void>(dt); }

void cInterfaceManager::Draw() {}

void cInterfaceManager::DrawCursor() {}

int32_t cInterfaceManager::ShowMessage(const char*, int32_t, int32_t, float, float, float, float, bool, bool) {
    return -1;
}

int32_t cInterfaceManager::AddArt(const char*, int32_t, int32_t, int32_t, int32_t, uint32_t) { return -1; }

int32_t cInterfaceManager::AddString(const char*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
    return -1;
}

void cInterfaceManager::SetObjectDestSurface(int32_t, platform::gfx::Surface*) {}

void cInterfaceManager::ActivateObject(int32_t) {}

void cInterfaceManager::ShowObject(int32_t, bool) {}

void cInterfaceManager::RemoveObject(int32_t) {}

void cInterfaceManager::DrawObject(int32_t) {}
